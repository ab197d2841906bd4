/*
 * Turns queued device events into control values, action callbacks, pointer listener calls and
 * press and release stamps. The Queue functions only append to one queue; ProcessEvents drains it
 * in order and Deliver routes each event by kind. Control, d-pad and pointer events end in
 * SetControl, which stores the value, stamps the edge and has NotifyActions tell the bound
 * actions, while pointer buttons keep their own state through SetPointerButton. The frame counter
 * ties this together: a stamp equal to it means the edge happened in the latest ProcessEvents.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <filesystem>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace Platform {
namespace {

// Takes item off a list of action sets or listeners. While events are delivered the slot is cleared
// rather than erased, so running loops keep their indices; ProcessEvents sweeps the empty slots.
template <class T>
void Unlist(std::vector<T*>& list, T* item, bool delivering) {
  auto it = std::find(list.begin(), list.end(), item);
  // An item already cleared during this delivery is no longer found, so taking it off twice does
  // nothing.
  if (it == list.end()) return;
  if (delivering) {
    *it = nullptr;
  } else {
    list.erase(it);
  }
}

// Radial dead zone of physical sticks: rest noise below the inner edge reads 0, and the outer
// edge already reads full deflection, as worn sticks rarely reach 1.
constexpr float StickDeadZoneMin = 0.125f;
constexpr float StickDeadZoneMax = 0.925f;

// An on-screen widget that writes a control from inside a pointer callback that writes it again
// would loop for ever; the rest waits for the next frame.
constexpr std::size_t MaxEventsPerPhase = 100000;

// Scales the length and keeps the direction: (0.525, 0) has length 0.525, and (0.525 - 0.125) /
// 0.8 gives (0.5, 0). The early return also keeps a zero-length stick away from the division.
Vector2 ApplyStickDeadZone(Vector2 v) {
  const float length = v.Length();
  if (length < StickDeadZoneMin) return {};
  const float scaled = std::min(1.0f, (length - StickDeadZoneMin) / (StickDeadZoneMax - StickDeadZoneMin));
  return v / length * scaled;
}

// Merges one component into the current value and leaves the other axis alone. Half axes share the
// full axis with a sign: writing 1 to Down on (0.5, 0.25) gives (0.5, -1), and writing 0 to Up or
// Down centres y whichever side it was on.
Vector2 WriteComponent(Vector2 current, ControlComponent component, float v) {
  switch (component) {
    case ControlComponent::Whole:
      return {v, 0.0f};
    case ControlComponent::X:
      return {v, current.y};
    case ControlComponent::Y:
      return {current.x, v};
    case ControlComponent::Up:
      return {current.x, v};
    case ControlComponent::Down:
      return {current.x, -v};
    case ControlComponent::Left:
      return {-v, current.y};
    case ControlComponent::Right:
      return {v, current.y};
  }
  return current;
}

}  // namespace

// The table gets one entry per control up front, so the indices handed out by InputControls can be
// used directly.
InputSystem::InputSystem() : _controls(static_cast<std::size_t>(InputControls::Count())) {
  // Quietly empty when the file is missing: tests and tools set their own settings.
  if (std::filesystem::exists(InputSettings::DefaultPath())) LoadSettings(InputSettings::DefaultPath());
}

InputSystem& InputSystem::Of(Engine& engine) {
  if (InputSystem* system = engine.GetSubsystem<InputSystem>()) return *system;
  return engine.AddSubsystem(std::make_unique<InputSystem>());
}

InputSystem* InputSystem::Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? &Of(*engine) : nullptr;
}

void InputSystem::OnFrameBegin() {
  ProcessEvents(Time::UnscaledTime());
}

// Sets are not owned through this list and may outlive the system, so each one is told that it has
// none. The body runs before the members are destroyed, so the shared sets are detached too.
InputSystem::~InputSystem() {
  for (InputActionSet* set : _sets)
    if (set != nullptr) set->_system = nullptr;
}

InputAction* InputSystem::FindSharedAction(std::string_view name) {
  // Both version numbers start at 0, so the empty test is needed to tell "no set yet" from "set up
  // to date".
  const bool current = !_sharedActions.empty() && _sharedActionsVersion == _settingsVersion;
  if (current) {
    if (InputAction* action = _sharedActions.back()->FindAction(name)) return action;
  }
  // Checked before a set is made, so an unknown name returns nullptr without registering an empty
  // set. After new settings, a name they lack gives nullptr even if an earlier set has it.
  const InputActionSettings* settings = _settings.FindAction(name);
  if (settings == nullptr) return nullptr;
  if (!current) {
    // The earlier sets stay registered: their actions may still be read by whoever took them.
    _sharedActions.push_back(std::make_unique<InputActionSet>());
    AddActionSet(*_sharedActions.back());
    _sharedActionsVersion = _settingsVersion;
  }
  // Actions are added one by one as names are asked for, so the set holds just those that were
  // looked up.
  return &_sharedActions.back()->AddAction(*settings);
}

bool InputSystem::LoadSettings(const std::string& path) {
  auto settings = InputSettings::LoadFile(path);
  if (!settings) return false;
  // Reached only after a successful load; the version step makes FindSharedAction build a fresh
  // set at its next successful look-up.
  _settings = std::move(*settings);
  ++_settingsVersion;
  return true;
}

void InputSystem::QueuePointer(PointerPhase phase, Vector2 position, PointerSource source, int pointerId) {
  Event e;
  e.kind = Event::Kind::Pointer;
  e.pointer.phase = phase;
  e.pointer.position = position;
  e.pointer.source = source;
  // The mouse has a single id whatever the caller passes, so MarkTouchOnControl must be given 0
  // for a mouse press.
  e.pointer.pointerId = source == PointerSource::Mouse ? 0 : pointerId;
  _queue.push_back(e);
}

void InputSystem::QueueTap(Vector2 position, PointerSource source) {
  QueuePointer(PointerPhase::Down, position, source, 0);
  QueuePointer(PointerPhase::Up, position, source, 0);
}

void InputSystem::QueueKey(Key key, bool down) {
  QueueControl(ControlPath{InputControls::KeyControl(key)}, {down ? 1.0f : 0.0f, 0.0f});
}

void InputSystem::QueueGamepadButton(GamepadButton button, bool down) {
  const int control = InputControls::GamepadButtonControl(button);
  // A button without a control of its own travels as a DpadButton event, because the d-pad value
  // depends on all four flags and is worked out at delivery.
  if (control >= 0) {
    QueueControl(ControlPath{control}, {down ? 1.0f : 0.0f, 0.0f});
    return;
  }
  Event e;
  e.kind = Event::Kind::DpadButton;
  e.button = button;
  e.down = down;
  _queue.push_back(e);
}

void InputSystem::QueueGamepadStick(GamepadStick stick, Vector2 value) {
  QueueControl(ControlPath{InputControls::GamepadStickControl(stick)}, ApplyStickDeadZone(value));
}

void InputSystem::QueueGamepadTrigger(GamepadTrigger trigger, float value) {
  QueueControl(ControlPath{InputControls::GamepadTriggerControl(trigger)},
               {std::clamp(value, 0.0f, 1.0f), 0.0f});
}

bool InputSystem::QueueControl(std::string_view path, Vector2 value) {
  auto parsed = InputControls::Parse(path);
  if (!parsed) {
    Log::Warning("[InputSystem] unknown control path \"" + std::string(path) + "\"");
    return false;
  }
  QueueControl(*parsed, value);
  return true;
}

void InputSystem::QueueControl(ControlPath path, Vector2 value) {
  if (!path.IsValid()) return;
  Event e;
  e.kind = Event::Kind::Control;
  e.control = path;
  e.value = value;
  _queue.push_back(e);
}

void InputSystem::ProcessEvents(double unscaledTime) {
  // Counting before delivery makes the first phase frame 1, which leaves 0 to mean "never" in the
  // stamps.
  ++_frame;
  _processing = true;
  std::size_t delivered = 0;
  while (!_queue.empty() && delivered < MaxEventsPerPhase) {
    // The event leaves the queue before it is delivered, so callbacks can queue more, which this
    // same loop then picks up.
    Event e = std::move(_queue.front());
    _queue.pop_front();
    Deliver(e, unscaledTime);
    ++delivered;
  }
  if (!_queue.empty())
    Log::Warning("[InputSystem] " + std::to_string(_queue.size()) + " input events left for the next frame");
  _processing = false;
  // The empty slots can go only now that no loop is running over these lists by index.
  std::erase(_sets, nullptr);
  std::erase(_listeners, nullptr);
}

void InputSystem::Deliver(const Event& e, double time) {
  switch (e.kind) {
    case Event::Kind::Control:
      WriteControl(e.control, e.value, time);
      return;
    case Event::Kind::DpadButton: {
      const int index = static_cast<int>(e.button) - static_cast<int>(GamepadButton::DpadUp);
      if (index < 0 || index > 3) return;
      // The flags are kept between events so that opposite buttons cancel: right and left held
      // give x = 0, and releasing left then gives x = 1.
      _dpad[index] = e.down;
      // Up, down, left, right.
      const Vector2 v{(_dpad[3] ? 1.0f : 0.0f) - (_dpad[2] ? 1.0f : 0.0f),
                      (_dpad[0] ? 1.0f : 0.0f) - (_dpad[1] ? 1.0f : 0.0f)};
      SetControl(InputControls::DpadControl(), v, time);
      return;
    }
    case Event::Kind::Pointer:
      DeliverPointer(e, time);
      return;
    case Event::Kind::PointerButton:
      SetPointerButton(static_cast<int>(e.value.x), e.down);
      return;
  }
}

void InputSystem::DeliverPointer(const Event& e, double time) {
  PointerEvent pointer = e.pointer;
  pointer.time = time;
  const bool touch = pointer.source == PointerSource::Touch;
  // Finger ids are shifted by one so that finger 0 gets key 1 and does not collide with the mouse
  // in the sets.
  const int key = touch ? pointer.pointerId + 1 : 0;  // the mouse is pointer 0
  // Positions are written before the press, so an action started by the press already reads where
  // it happened.
  SetControl(InputControls::PointerPosition(), pointer.position, time);
  SetControl(touch ? InputControls::TouchPosition() : InputControls::MousePosition(), pointer.position, time);
  if (pointer.phase == PointerPhase::Down) {
    _pressedPointers.insert(key);
    if (touch) _pressedTouches.insert(key);
  } else if (pointer.phase == PointerPhase::Up) {
    _pressedPointers.erase(key);
    if (touch) _pressedTouches.erase(key);
  }
  // A press lasts while any pointer is down, so a second finger neither restarts nor ends it.
  SetControl(InputControls::PointerPress(), {_pressedPointers.empty() ? 0.0f : 1.0f, 0.0f}, time);
  if (touch) {
    SetControl(InputControls::TouchPress(), {_pressedTouches.empty() ? 0.0f : 1.0f, 0.0f}, time);
  } else if (pointer.phase != PointerPhase::Move) {
    SetControl(InputControls::MousePrimaryButton(), {pointer.phase == PointerPhase::Down ? 1.0f : 0.0f, 0.0f},
               time);
  }
  const bool touchPress = touch && pointer.phase == PointerPhase::Down;
  // A mouse press is told apart as a finger's is: one on an on-screen control steers or presses
  // that control only.
  _pressingTouch = pointer.phase == PointerPhase::Down;
  _touchBeingPressed = pointer.pointerId;
  // Cleared for each pointer event, so a mark made for one press cannot carry over to the next.
  _touchOnControl = false;
  for (std::size_t i = 0; i < _listeners.size(); ++i)
    if (_listeners[i] != nullptr) _listeners[i]->OnPointerEvent(pointer);
  _pressingTouch = false;
  // Button 0 follows after the listeners: only they know whether a press landed on a control.
  if (touchPress) {
    // A finger on an on-screen control stays out of the set for its whole press, as only a Down
    // event can add it.
    if (_touchOnControl) {
      _buttonTouches.erase(key);
    } else {
      _buttonTouches.insert(key);
    }
  } else if (touch && pointer.phase == PointerPhase::Up) {
    _buttonTouches.erase(key);
  } else if (!touch && pointer.phase != PointerPhase::Move) {
    _mousePrimaryHeld = pointer.phase == PointerPhase::Down && !_touchOnControl;
  }
  // Example: one finger holds an on-screen stick and another the open screen. Lifting the stick
  // finger leaves button 0 held, lifting the other releases it. PointerPress, by contrast, counts
  // both.
  SetPointerButton(0, _mousePrimaryHeld || !_buttonTouches.empty());
}

// Stamps changes only, so repeating the same state is harmless. A press and release in one phase
// leave both stamps at the current frame with held false.
void InputSystem::SetPointerButton(int button, bool held) {
  if (button < 0 || button >= PointerButtonCount) return;
  ButtonState& state = _pointerButtons[button];
  if (state.held == held) return;
  state.held = held;
  (held ? state.pressedFrame : state.releasedFrame) = _frame;
}

void InputSystem::QueuePointerButton(int button, bool down) {
  // Button 0 is refused here because DeliverPointer derives it from the mouse and the fingers, and
  // would overwrite it.
  if (button <= 0 || button >= PointerButtonCount) return;
  Event e;
  e.kind = Event::Kind::PointerButton;
  e.value = {static_cast<float>(button), 0.0f};
  e.down = down;
  _queue.push_back(e);
}

void InputSystem::MarkTouchOnControl(int pointerId) {
  // Takes effect only while the listeners are handling a Down event of this very pointer; calls at
  // other times are ignored.
  if (_pressingTouch && pointerId == _touchBeingPressed) _touchOnControl = true;
}

bool InputSystem::IsPointerButtonHeld(int button) const {
  return button >= 0 && button < PointerButtonCount && _pointerButtons[button].held;
}

bool InputSystem::WasPointerButtonPressedThisFrame(int button) const {
  // Before the first ProcessEvents both the counter and the stamps are 0, and without the frame
  // test every button would read as just pressed.
  return button >= 0 && button < PointerButtonCount && _frame > 0 &&
         _pointerButtons[button].pressedFrame == _frame;
}

bool InputSystem::WasPointerButtonReleasedThisFrame(int button) const {
  return button >= 0 && button < PointerButtonCount && _frame > 0 &&
         _pointerButtons[button].releasedFrame == _frame;
}

void InputSystem::WriteControl(ControlPath path, Vector2 value, double time) {
  if (path.component == ControlComponent::Whole) {
    // A one-dimensional control drops y: (1, 1) written to a key is stored as (1, 0), so y cannot
    // add to the length that SetControl tests.
    SetControl(path.control, InputControls::IsTwoDimensional(path.control) ? value : Vector2{value.x, 0.0f},
               time);
    return;
  }
  // The other axis is read at delivery, not when queued, so an x write followed by a y write in
  // one phase combine.
  SetControl(path.control, WriteComponent(_controls[path.control].value, path.component, value.x), time);
}

// The single place where control values change. An equal value returns early, so a repeated
// key-down neither stamps nor notifies. A trigger going from 0.3 to 0.6 crosses 0.5 and stamps a
// press; from 0.6 to 0.9 it only notifies.
void InputSystem::SetControl(int control, Vector2 value, double time) {
  if (control < 0 || control >= static_cast<int>(_controls.size())) return;
  ControlState& state = _controls[control];
  if (state.value == value) return;
  const bool wasPressed = state.value.Length() >= 0.5f;
  const bool isPressed = value.Length() >= 0.5f;
  // The value and stamps are stored before the actions are told, so callbacks that read the system
  // see the new state.
  state.value = value;
  if (!wasPressed && isPressed) state.pressedFrame = _frame;
  if (wasPressed && !isPressed) state.releasedFrame = _frame;
  NotifyActions(control, time);
}

void InputSystem::NotifyActions(int control, double time) {
  auto read = [this](ControlPath p) { return ReadControl(p); };
  const ControlPath cause{control};
  // Indices, not iterators: a callback may add actions or (un)register sets.
  for (std::size_t s = 0; s < _sets.size(); ++s) {
    InputActionSet* set = _sets[s];
    if (set == nullptr) continue;
    // The slot is compared again before each step because a callback may have unregistered the
    // set, which clears the slot; the set must not be touched after that.
    for (std::size_t a = 0; _sets[s] == set && a < set->_actions.size(); ++a) {
      InputAction& action = *set->_actions[a];
      if (!action.IsEnabled()) continue;
      for (const InputBinding& binding : action.Bindings()) {
        if (binding.Uses(control)) {
          action.OnControlChanged(read, cause, time);
          // One call per action and control change, even when several bindings use the control. A
          // touch changes both the pointer and the touchscreen press, so an action bound to both
          // is called for each.
          break;
        }
      }
    }
  }
}

Vector2 InputSystem::ReadControl(ControlPath path) const {
  if (!path.IsValid() || path.control >= static_cast<int>(_controls.size())) return {};
  return InputControls::ReadComponent(_controls[path.control].value, path.component);
}

Vector2 InputSystem::ReadControl(std::string_view path) const {
  auto parsed = InputControls::Parse(path);
  return parsed ? ReadControl(*parsed) : Vector2{};
}

bool InputSystem::IsKeyDown(Key key) const {
  return ReadControl(ControlPath{InputControls::KeyControl(key)}).x >= 0.5f;
}

bool InputSystem::WasKeyPressedThisFrame(Key key) const {
  const int control = InputControls::KeyControl(key);
  // A key that goes down and up within one phase reports both edges here, although IsKeyDown is
  // already false.
  return control >= 0 && _frame > 0 && _controls[control].pressedFrame == _frame;
}

bool InputSystem::WasKeyReleasedThisFrame(Key key) const {
  const int control = InputControls::KeyControl(key);
  return control >= 0 && _frame > 0 && _controls[control].releasedFrame == _frame;
}

Vector2 InputSystem::PointerPosition() const {
  return _controls[InputControls::PointerPosition()].value;
}

float InputSystem::GetAxis(std::string_view name) const {
  const InputAxisSettings* axis = _settings.FindAxis(name);
  if (axis == nullptr) {
    // The insert succeeds only the first time a name is seen, which limits the warning to one per
    // name.
    if (_warnedAxes.insert(std::string(name)).second)
      Log::Warning("[InputSystem] no input axis named \"" + std::string(name) + "\" in the input settings");
    return 0.0f;
  }
  auto anyPressed = [this](const std::vector<ControlPath>& paths) {
    for (ControlPath p : paths)
      if (ReadControl(p).Length() >= 0.5f) return true;
    return false;
  };
  // Opposite keys cancel to 0, and then any non-zero control wins. With only the positive key held
  // the start is 1, so a stick at 0.4 loses; with no key held, a stick at -0.6 gives -0.6.
  float best = (anyPressed(axis->positive) ? 1.0f : 0.0f) - (anyPressed(axis->negative) ? 1.0f : 0.0f);
  for (ControlPath p : axis->controls) {
    const float v = ReadControl(p).x;
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  // Controls written by path are unfiltered and may exceed 1, so the range is enforced here.
  return std::clamp(best, -1.0f, 1.0f);
}

void InputSystem::AddActionSet(InputActionSet& set) {
  if (set._system == this) return;
  // Leaving the former system first keeps a set in one list at most; registering again with the
  // same system changes nothing.
  if (set._system != nullptr) set._system->RemoveActionSet(set);
  set._system = this;
  _sets.push_back(&set);
}

void InputSystem::RemoveActionSet(InputActionSet& set) {
  if (set._system != this) return;
  set._system = nullptr;
  // During delivery this only clears the slot, which is what the loop in NotifyActions checks for.
  Unlist(_sets, &set, _processing);
}

void InputSystem::AddPointerListener(PointerListener& listener) {
  // A listener is listed once however often it is added, so one removal is enough. One added
  // during a pointer event is appended and still receives that event.
  if (std::find(_listeners.begin(), _listeners.end(), &listener) == _listeners.end())
    _listeners.push_back(&listener);
}

void InputSystem::RemovePointerListener(PointerListener& listener) {
  Unlist(_listeners, &listener, _processing);
}

}  // namespace Platform
