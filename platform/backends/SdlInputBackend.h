#pragma once
// SdlInputBackend: turns a window's SDL events into input-system events, the one place SDL's mouse
// and touch events are read. The left mouse button and fingers become pointer presses, moves and
// releases (drawable pixels, origin lower-left, as the user interface uses); the right, middle and
// side buttons become pointer buttons 1 to 4; keys become key presses (repeats ignored); game
// controllers, opened as they are plugged in, give buttons, sticks (y up, with the system's dead
// zone) and triggers.
//
//   SdlInputBackend backend(InputSystem::Of(engine));
//   backend.Connect(*window);   // from now on Window::PumpEvents feeds the input system

#include <map>

#include "platform/input/InputSystem.h"

union SDL_Event;
struct _SDL_GameController;

namespace Platform {

class Window;

class SdlInputBackend {
 public:
  explicit SdlInputBackend(InputSystem& input) : _input(input) {}
  ~SdlInputBackend();
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  /// Listens to the window's events (and opens the game controllers already plugged in).
  void Connect(Window& window);
  void Disconnect();

  /// Screen size used to place pointer positions; taken from the window when connected.
  void SetScreen(float drawableWidth, float drawableHeight, float pixelScale);
  /// Translates one SDL event; other kinds are ignored.
  void Handle(const SDL_Event& event);

 private:
  void CloseControllers();

  InputSystem& _input;
  Window* _window = nullptr;
  int _listener = 0;
  float _width = 720.0f, _height = 1280.0f, _scale = 1.0f;
  bool _controllerSubsystem = false;
  std::map<int, _SDL_GameController*> _controllers;  // by joystick instance id
  Vector2 _sticks[2];
};

}  // namespace Platform
