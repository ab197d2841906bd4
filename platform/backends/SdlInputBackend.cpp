/*
 * Turns SDL events into the input system's queued pointer, key and gamepad calls. Connect
 * registers a listener on a window and starts SDL's game controller support; from then on each
 * event reaches Handle, which refreshes the screen size, translates SDL's codes through the small
 * lookup functions and queues the result on _input. Stick positions and the map of open
 * controllers persist between events, and all connected pads feed the same two sticks. Disconnect
 * undoes Connect, and both the destructor and a switch to another window go through it.
 */
#include "platform/backends/SdlInputBackend.h"

#include <SDL.h>

#include <optional>

#include "platform/backends/Window.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

// Letters, 1 to 9 and F1 to F12 are mapped by offset, so Key must list each of these runs
// consecutively in SDL's order: SDL_SCANCODE_C lies 2 past A and gives Key::A + 2. Scancodes name
// physical positions, so the result does not depend on the keyboard layout. Keys without a
// counterpart give nullopt, which Handle drops.
std::optional<Key> KeyOf(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    // SDL places 0 after 9 in its scancodes, so it falls outside the 1 to 9 run above and needs
    // its own case.
    case SDL_SCANCODE_0:
      return Key::Digit0;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
      return Key::Enter;
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LEFT:
      return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return Key::RightArrow;
    case SDL_SCANCODE_UP:
      return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
      return Key::DownArrow;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    default:
      return std::nullopt;
  }
}

// Translates SDL's Xbox-style letters to positions on the pad, A being the bottom button. Buttons
// not listed give nullopt and are ignored.
std::optional<GamepadButton> ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Select;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return GamepadButton::LeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return GamepadButton::RightStickPress;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DpadRight;
    default:
      return std::nullopt;
  }
}

// The input system's pointer button of a mouse button other than the left one; 0 for none.
int PointerButtonOf(Uint8 button) {
  // SDL numbers the middle button 2 and the right one 3, the reverse of the order used here, so
  // the value cannot simply be shifted.
  switch (button) {
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return 0;
  }
}

// SDL axes run -32768..32767; both ends map to full deflection.
float AxisValue(Sint16 raw) {
  // The negative side has one more step than the positive, hence two divisors: -32768 gives
  // exactly -1 and 32767 exactly 1, while 0 stays 0.
  return raw < 0 ? raw / 32768.0f : raw / 32767.0f;
}

}  // namespace

// The registered listener captures this, so it has to be removed before the object goes; a window
// still connected must therefore be alive here.
SdlInputBackend::~SdlInputBackend() {
  Disconnect();
}

void SdlInputBackend::Connect(Window& window) {
  // Connecting the same window again changes nothing, which avoids a second listener and double
  // input.
  if (_window == &window) return;
  Disconnect();
  _window = &window;
  SetScreen(static_cast<float>(window.DrawableWidth()), static_cast<float>(window.DrawableHeight()),
            window.PixelScale());
  _listener = window.AddEventListener([this](const SDL_Event& e) { Handle(e); });
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    // Remembers that the subsystem was started, so Disconnect quits it exactly once per successful
    // start. Without it, mouse, touch and keys still work.
    _controllerSubsystem = true;
    // Controllers present at start arrive as device-added events on the next pump.
  } else {
    Log::Warning(std::string("[SdlInputBackend] no game controllers: ") + SDL_GetError());
  }
}

// Can be called repeatedly or without a window, since each step resets what it released.
// Controllers are closed before their subsystem quits, because quitting first would leave their
// handles invalid.
void SdlInputBackend::Disconnect() {
  if (_window != nullptr) _window->RemoveEventListener(_listener);
  _window = nullptr;
  _listener = 0;
  CloseControllers();
  if (_controllerSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  _controllerSubsystem = false;
}

void SdlInputBackend::CloseControllers() {
  for (auto& [id, controller] : _controllers) SDL_GameControllerClose(controller);
  _controllers.clear();
}

void SdlInputBackend::SetScreen(float drawableWidth, float drawableHeight, float pixelScale) {
  _width = drawableWidth;
  _height = drawableHeight;
  _scale = pixelScale;
}

void SdlInputBackend::Handle(const SDL_Event& event) {
  // Read again for each event, so positions follow a resize or a change of pixel scale without a
  // separate notification.
  if (_window != nullptr)
    SetScreen(static_cast<float>(_window->DrawableWidth()), static_cast<float>(_window->DrawableHeight()),
              _window->PixelScale());
  // Mouse positions come in window units from the top left; the result is in drawable pixels from
  // the bottom left. With scale 2 and height 1200, (100, 50) becomes (200, 1100).
  auto mouse = [&](int x, int y) { return Vector2{x * _scale, _height - y * _scale}; };
  // Touch positions are fractions of the window, so they scale by the drawable size instead:
  // (0.25, 0.25) on 1600 by 1200 becomes (400, 900).
  auto finger = [&](float x, float y) { return Vector2{x * _width, _height - y * _height}; };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as synthetic mouse events; the finger events carry them already.
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      if (event.button.button != SDL_BUTTON_LEFT) {
        if (const int button = PointerButtonOf(event.button.button); button > 0)
          _input.QueuePointerButton(button, event.type == SDL_MOUSEBUTTONDOWN);
        return;
      }
      _input.QueuePointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                          mouse(event.button.x, event.button.y));
      return;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      _input.QueuePointer(PointerPhase::Move, mouse(event.motion.x, event.motion.y));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                              : PointerPhase::Move;
      _input.QueuePointer(phase, finger(event.tfinger.x, event.tfinger.y), PointerSource::Touch,
                          static_cast<int>(event.tfinger.fingerId));
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key makes the system send repeated downs; only the real press and release are
      // passed on.
      if (event.key.repeat != 0) return;
      if (auto key = KeyOf(event.key.keysym.scancode)) _input.QueueKey(*key, event.type == SDL_KEYDOWN);
      return;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index that may shift as pads come and go, so the
      // map is keyed by the instance id, the value the removal event carries.
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (_controllers.count(id) != 0) {
          // SDL counts opens of the same controller, so this close only gives back the extra one
          // and the stored handle stays open.
          SDL_GameControllerClose(controller);
        } else {
          _controllers[id] = controller;
          Log::Information(std::string("[SdlInputBackend] game controller: ") +
                           SDL_GameControllerName(controller));
        }
      }
      return;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = _controllers.find(event.cdevice.which);
      if (it == _controllers.end()) return;
      SDL_GameControllerClose(it->second);
      _controllers.erase(it);
      // Whatever the pad held is let go, so no action stays started.
      _sticks[0] = _sticks[1] = {};
      _input.QueueGamepadStick(GamepadStick::Left, {});
      _input.QueueGamepadStick(GamepadStick::Right, {});
      _input.QueueGamepadTrigger(GamepadTrigger::Left, 0.0f);
      _input.QueueGamepadTrigger(GamepadTrigger::Right, 0.0f);
      // Relies on the GamepadButton values running from 0 without gaps up to Count.
      for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        _input.QueueGamepadButton(static_cast<GamepadButton>(b), false);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto button = ButtonOf(event.cbutton.button))
        _input.QueueGamepadButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = AxisValue(event.caxis.value);
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          // SDL reports one axis per event, so the other is kept from earlier: with x at 0.5, a
          // raw y of -32768 queues (0.5, 1).
          _sticks[0].x = v;
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          _sticks[0].y = -v;
          break;  // SDL's y points down
        case SDL_CONTROLLER_AXIS_RIGHTX:
          _sticks[1].x = v;
          break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
          _sticks[1].y = -v;
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          // Triggers are queued at once and return, so only stick axes reach the code below the
          // switch.
          _input.QueueGamepadTrigger(GamepadTrigger::Left, v);
          return;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          _input.QueueGamepadTrigger(GamepadTrigger::Right, v);
          return;
        default:
          return;
      }
      const bool left =
          event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
      _input.QueueGamepadStick(left ? GamepadStick::Left : GamepadStick::Right, _sticks[left ? 0 : 1]);
      return;
    }
    default:
      return;
  }
}

}  // namespace Platform
