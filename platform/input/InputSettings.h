#pragma once
// The input settings file: the named actions with their types and bindings, and the named axes.
//
//   {
//     "actions": [
//       { "name": "Tap", "type": "Button", "bindings": [ "<Pointer>/press", "<Touchscreen>/press" ] },
//       { "name": "Move", "type": "Value", "bindings": [
//           "<Gamepad>/leftStick",
//           { "composite": "2DVector", "up": "<Keyboard>/w", "down": "<Keyboard>/s",
//             "left": "<Keyboard>/a", "right": "<Keyboard>/d" } ] }
//     ],
//     "axes": [
//       { "name": "Horizontal", "negative": [ "<Keyboard>/leftArrow" ], "positive": [ "<Keyboard>/rightArrow"
//       ],
//         "controls": [ "<Gamepad>/leftStick/x" ] }
//     ]
//   }
//
// Action types: "Value", "Button", "PassThrough". Composites: "2DVector" (up, down, left, right;
// each optional) and "1DAxis" (negative, positive). A button action may set "pressPoint" (0..1,
// default 0.5). Loading reports every bad entry with the file and the path of the field, skips that
// entry and keeps the rest.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputControls.h"

namespace Platform {

/// Value: reads a value and reports every change while actuated. Button: press and release
/// around a press point. PassThrough: reports every change of value, with no start or cancel.
enum class InputActionType { Value, Button, PassThrough };

std::string_view InputActionTypeName(InputActionType type);

/// One binding of an action: a single control, or a composite built from several.
struct InputBinding {
  enum class Kind { Control, Composite2D, Axis1D };
  Kind kind = Kind::Control;
  ControlPath path;                   // Control
  ControlPath up, down, left, right;  // Composite2D: parts left invalid are unbound
  ControlPath negative, positive;     // Axis1D

  static InputBinding Control(ControlPath path) { return {Kind::Control, path, {}, {}, {}, {}, {}, {}}; }
  /// True when the control is one of the binding's parts.
  bool Uses(int control) const;
};

struct InputActionSettings {
  std::string name;
  InputActionType type = InputActionType::Value;
  std::vector<InputBinding> bindings;
  /// Button actions: actuation at or above this counts as pressed; released below 3/4 of it.
  float pressPoint = 0.5f;
};

/// A named axis ("Horizontal"): keys push it to -1 or +1, controls give their value.
struct InputAxisSettings {
  std::string name;
  std::vector<ControlPath> negative;
  std::vector<ControlPath> positive;
  std::vector<ControlPath> controls;
};

class InputSettings {
 public:
  std::vector<InputActionSettings> actions;
  std::vector<InputAxisSettings> axes;

  /// Parses settings text; `source` names the file in error messages. Bad entries are logged at
  /// error level and skipped; text that is not a JSON object gives nullopt.
  static std::optional<InputSettings> Parse(std::string_view text, std::string_view source);
  /// Reads and parses a settings file; nullopt (and an error in the log) when it cannot be read.
  static std::optional<InputSettings> LoadFile(const std::string& path);
  /// The settings shipped with the game: input/settings.json in the assets folder.
  static std::string DefaultPath();

  const InputActionSettings* FindAction(std::string_view name) const;
  const InputAxisSettings* FindAxis(std::string_view name) const;
};

}  // namespace Platform
