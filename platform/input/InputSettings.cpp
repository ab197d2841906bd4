/*
 * Turns JSON settings text into an InputSettings value, keeping what is good and logging the rest.
 * LoadFile reads the file and hands its text to Parse, which walks the "actions" array and then
 * the "axes" array. A Reader converts each JSON piece: its methods log the problem themselves and
 * return an empty optional, so Parse just skips or keeps defaults. Parse gives nullopt only when
 * the text as a whole is not a JSON object; either array may be absent. The Find methods serve
 * finished settings and also Parse's own duplicate check.
 */
#include "platform/input/InputSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace Platform {
namespace {

using nlohmann::json;

// Collects the messages of one file so each names the file and the field.
struct Reader {
  // A borrowed view: the text behind it has to outlive the Reader, which holds here because Parse
  // keeps its Reader on the stack for one call.
  std::string_view source;
  void Error(const std::string& field, const std::string& what) const {
    Log::Error("[InputSettings] " + std::string(source) + ": " + field + ": " + what);
  }

  // The type test comes first because get<std::string>() on a non-string value throws, and that
  // would escape Parse.
  std::optional<ControlPath> Path(const json& value, const std::string& field) const {
    if (!value.is_string()) {
      Error(field, "expected a control path string");
      return std::nullopt;
    }
    auto path = InputControls::Parse(value.get<std::string>());
    if (!path) Error(field, "unknown control path \"" + value.get<std::string>() + "\"");
    return path;
  }

  // A plain string is shorthand for a single control; an object has to carry a "composite" string
  // that picks the kind. Nullopt means the error is already logged, so the caller just leaves the
  // binding out.
  std::optional<InputBinding> Binding(const json& value, const std::string& field) const {
    if (value.is_string()) {
      auto path = Path(value, field);
      if (!path) return std::nullopt;
      return InputBinding::Control(*path);
    }
    if (!value.is_object() || !value.contains("composite") || !value["composite"].is_string()) {
      Error(field, "expected a control path or an object with \"composite\"");
      return std::nullopt;
    }
    const std::string composite = value["composite"].get<std::string>();
    InputBinding binding;
    auto part = [&](const char* name, ControlPath& out) {
      // A missing part counts as success and leaves the ControlPath at its default, so a 2DVector
      // with just "left" and "right" is accepted. A part that is present but unreadable returns
      // false.
      if (!value.contains(name)) return true;
      auto path = Path(value[name], field + "." + name);
      if (path) out = *path;
      return path.has_value();
    };
    if (composite == "2DVector") {
      binding.kind = InputBinding::Kind::Composite2D;
      // Every part is read, so each bad one is reported, before the binding is refused.
      bool ok = part("up", binding.up);
      // The call stands to the left of && on purpose: with "ok && part(...)" short-circuiting
      // would stop reading after the first bad part, and later errors would go unreported.
      ok = part("down", binding.down) && ok;
      ok = part("left", binding.left) && ok;
      ok = part("right", binding.right) && ok;
      if (!ok) return std::nullopt;
      return binding;
    }
    if (composite == "1DAxis") {
      binding.kind = InputBinding::Kind::Axis1D;
      bool ok = part("negative", binding.negative);
      ok = part("positive", binding.positive) && ok;
      if (!ok) return std::nullopt;
      return binding;
    }
    Error(field + ".composite", "unknown composite \"" + composite + "\" (expected 2DVector or 1DAxis)");
    return std::nullopt;
  }

  // Names match exactly, including case, so "button" is refused. A value that is not a string
  // falls through to the same error as an unknown name.
  std::optional<InputActionType> Type(const json& value, const std::string& field) const {
    if (value.is_string()) {
      const std::string type = value.get<std::string>();
      if (type == "Value") return InputActionType::Value;
      if (type == "Button") return InputActionType::Button;
      if (type == "PassThrough") return InputActionType::PassThrough;
    }
    Error(field, "expected \"Value\", \"Button\" or \"PassThrough\"");
    return std::nullopt;
  }

  // An absent list is valid and gives an empty vector without a message. In a present list each
  // bad element is logged with its index and dropped, so the result can be shorter than the JSON
  // array.
  std::vector<ControlPath> PathList(const json& entry, const char* name, const std::string& field) const {
    std::vector<ControlPath> paths;
    if (!entry.contains(name)) return paths;
    const json& list = entry[name];
    if (!list.is_array()) {
      Error(field + "." + name, "expected an array of control paths");
      return paths;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
      if (auto path = Path(list[i], field + "." + name + "[" + std::to_string(i) + "]"))
        paths.push_back(*path);
    return paths;
  }

  std::optional<std::string> Name(const json& entry, const std::string& field) const {
    // The order of the tests matters: the object check guards contains, contains guards the const
    // operator[], which must not be used with a missing key, and the string check guards get.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get<std::string>().empty()) {
      Error(field + ".name", "expected a non-empty name");
      return std::nullopt;
    }
    return entry["name"].get<std::string>();
  }
};

}  // namespace

// Gives the same spellings that Reader::Type accepts, so a name written out can be read back. The
// views point at string literals and stay valid for the whole run. The last return covers a value
// outside the enum.
std::string_view InputActionTypeName(InputActionType type) {
  switch (type) {
    case InputActionType::Value:
      return "Value";
    case InputActionType::Button:
      return "Button";
    case InputActionType::PassThrough:
      return "PassThrough";
  }
  return "Value";
}

// Compares control numbers and ignores the component, so a binding to "<Gamepad>/leftStick/x"
// matches any change of the left stick, even one that moved y alone. Just the fields that belong
// to the binding's kind are looked at.
bool InputBinding::Uses(int control) const {
  switch (kind) {
    case Kind::Control:
      return path.control == control;
    case Kind::Composite2D:
      return up.control == control || down.control == control || left.control == control ||
             right.control == control;
    case Kind::Axis1D:
      return negative.control == control || positive.control == control;
  }
  return false;
}

std::optional<InputSettings> InputSettings::Parse(std::string_view text, std::string_view source) {
  const Reader reader{source};
  // With exceptions off, malformed text yields a discarded value instead of throwing; the test
  // below catches it together with valid JSON whose root is, say, an array.
  json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    reader.Error("(root)", "not a JSON object");
    return std::nullopt;
  }
  InputSettings settings;
  if (root.contains("actions")) {
    const json& actions = root["actions"];
    if (!actions.is_array()) reader.Error("actions", "expected an array");
    // The array test is repeated in the loop condition because size() is also nonzero for other
    // JSON kinds, such as an object with members, which cannot be indexed by number. After the
    // error above, the loop simply runs zero times.
    for (std::size_t i = 0; actions.is_array() && i < actions.size(); ++i) {
      const std::string field = "actions[" + std::to_string(i) + "]";
      const json& entry = actions[i];
      auto name = reader.Name(entry, field);
      if (!name) continue;
      // The first accepted entry with a name wins. An entry refused further down, for example for
      // a bad type, was not stored, so a later entry may still use its name.
      if (settings.FindAction(*name) != nullptr) {
        reader.Error(field + ".name", "duplicate action \"" + *name + "\"");
        continue;
      }
      InputActionSettings action;
      action.name = *name;
      if (entry.contains("type")) {
        auto type = reader.Type(entry["type"], field + ".type");
        // A bad type drops the whole action, whereas a bad press point or binding below costs just
        // that field or binding.
        if (!type) continue;
        action.type = *type;
      }
      if (entry.contains("pressPoint")) {
        const json& press = entry["pressPoint"];
        // Zero is excluded since a resting control would already count as pressed. With 0 or 1.5
        // the error is logged and the action keeps its default of 0.5.
        if (press.is_number() && press.get<float>() > 0.0f && press.get<float>() <= 1.0f) {
          action.pressPoint = press.get<float>();
        } else {
          reader.Error(field + ".pressPoint", "expected a number above 0 and at most 1");
        }
      }
      if (entry.contains("bindings")) {
        const json& bindings = entry["bindings"];
        if (!bindings.is_array()) reader.Error(field + ".bindings", "expected an array");
        for (std::size_t b = 0; bindings.is_array() && b < bindings.size(); ++b)
          if (auto binding = reader.Binding(bindings[b], field + ".bindings[" + std::to_string(b) + "]"))
            action.bindings.push_back(*binding);
      }
      settings.actions.push_back(std::move(action));
    }
  }
  if (root.contains("axes")) {
    const json& axes = root["axes"];
    if (!axes.is_array()) reader.Error("axes", "expected an array");
    for (std::size_t i = 0; axes.is_array() && i < axes.size(); ++i) {
      const std::string field = "axes[" + std::to_string(i) + "]";
      auto name = reader.Name(axes[i], field);
      if (!name) continue;
      if (settings.FindAxis(*name) != nullptr) {
        reader.Error(field + ".name", "duplicate axis \"" + *name + "\"");
        continue;
      }
      InputAxisSettings axis;
      axis.name = *name;
      // The lists need no further checks here: Name has already established that the entry is an
      // object, and an axis with three empty lists is still stored.
      axis.negative = reader.PathList(axes[i], "negative", field);
      axis.positive = reader.PathList(axes[i], "positive", field);
      axis.controls = reader.PathList(axes[i], "controls", field);
      settings.axes.push_back(std::move(axis));
    }
  }
  return settings;
}

std::optional<InputSettings> InputSettings::LoadFile(const std::string& path) {
  // Binary mode hands the bytes to the parser without line-end translation. An empty file opens
  // fine but is then refused by Parse, because empty text is not JSON.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("[InputSettings] cannot read " + path);
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), path);
}

std::string InputSettings::DefaultPath() {
  return std::string(ZV_ASSETS_DIR) + "/input/settings.json";
}

// Linear search with an exact, case-sensitive match; null when there is none. The pointer goes
// into the actions vector, so it dangles once that vector grows or the settings are replaced.
const InputActionSettings* InputSettings::FindAction(std::string_view name) const {
  for (const InputActionSettings& a : actions)
    if (a.name == name) return &a;
  return nullptr;
}

const InputAxisSettings* InputSettings::FindAxis(std::string_view name) const {
  for (const InputAxisSettings& a : axes)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace Platform
