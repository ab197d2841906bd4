#pragma once
// The virtual controls of the input system, addressed by control paths such as "<Pointer>/press",
// "<Keyboard>/a", "<Gamepad>/leftStick" or "<Gamepad>/leftStick/x".
//
// Every control holds a two-dimensional value: buttons and keys hold (0 or 1, 0), triggers
// (0..1, 0), sticks and positions (x, y). A path may end in a component of a two-dimensional
// control: "/x", "/y", or the half axes "/up", "/down", "/left", "/right" (each 0..1).
// Paths are matched without regard to case. Devices: Pointer (any mouse or touch), Mouse,
// Touchscreen, Keyboard, Gamepad.

#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Vector2.h"

namespace Platform {

/// Keyboard keys, named in control paths as "<Keyboard>/" + KeyName(key).
enum class Key {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Space,
  Enter,
  Escape,
  Tab,
  Backspace,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

/// Gamepad buttons ("<Gamepad>/buttonSouth"...). The four d-pad buttons together drive the
/// two-dimensional control "<Gamepad>/dpad".
enum class GamepadButton {
  South,
  East,
  West,
  North,
  LeftShoulder,
  RightShoulder,
  Start,
  Select,
  LeftStickPress,
  RightStickPress,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

enum class GamepadStick { Left, Right };
enum class GamepadTrigger { Left, Right };

/// Which part of a control's value a path reads.
enum class ControlComponent { Whole, X, Y, Up, Down, Left, Right };

/// A parsed control path: the control's index in the system's table and the component read.
struct ControlPath {
  int control = -1;
  ControlComponent component = ControlComponent::Whole;

  bool IsValid() const { return control >= 0; }
  bool operator==(const ControlPath&) const = default;
};

namespace InputControls {

/// Parses a path; nullopt for an unknown device, control or component.
std::optional<ControlPath> Parse(std::string_view path);
/// The canonical text of a path ("<Gamepad>/leftStick/x").
std::string ToString(ControlPath path);
/// Number of controls in the table; control indices run from 0 to Count() - 1.
int Count();
/// True for controls whose value has two meaningful components (sticks, d-pad, positions).
bool IsTwoDimensional(int control);

/// Reads a component of a control's value: the whole value, or one component as (v, 0).
Vector2 ReadComponent(Vector2 value, ControlComponent component);

/// Names and control indices of the built-in controls.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);
int KeyControl(Key key);
int GamepadButtonControl(GamepadButton button);
int GamepadStickControl(GamepadStick stick);
int GamepadTriggerControl(GamepadTrigger trigger);
int DpadControl();
int PointerPress();
int PointerPosition();
int MousePrimaryButton();
int MousePosition();
int TouchPress();
int TouchPosition();

}  // namespace InputControls
}  // namespace Platform
