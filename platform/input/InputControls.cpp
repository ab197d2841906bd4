/*
 * Keeps the fixed table of virtual controls and translates between path text, control indices and
 * device enums. GetTable builds the table on first use, after which it is only read; an index is a
 * control's place in the order of the Add calls, and ControlPath carries it. Parse goes from text
 * to index and component, and ToString goes back. ReadComponent then cuts the part a path names
 * out of a control's value.
 */
#include "platform/input/InputControls.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>
#include <vector>

namespace Platform::InputControls {
namespace {

// Indexed by the Key value, so the order must match the enum. A key added to the enum without a
// name here would get an empty view and be registered as "<Keyboard>/".
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> KeyNames = {
    "a",         "b",         "c",          "d",       "e",         "f",         "g",          "h",
    "i",         "j",         "k",          "l",       "m",         "n",         "o",          "p",
    "q",         "r",         "s",          "t",       "u",         "v",         "w",          "x",
    "y",         "z",         "0",          "1",       "2",         "3",         "4",          "5",
    "6",         "7",         "8",          "9",       "space",     "enter",     "escape",     "tab",
    "backspace", "leftArrow", "rightArrow", "upArrow", "downArrow", "leftShift", "rightShift", "leftCtrl",
    "rightCtrl", "leftAlt",   "rightAlt",   "f1",      "f2",        "f3",        "f4",         "f5",
    "f6",        "f7",        "f8",         "f9",      "f10",       "f11",       "f12",
};

// In the order of GamepadButton. An empty name makes the table store -1 for that button instead of
// adding a control.
constexpr std::array<std::string_view, static_cast<int>(GamepadButton::Count)> GamepadButtonNames = {
    "buttonSouth",
    "buttonEast",
    "buttonWest",
    "buttonNorth",
    "leftShoulder",
    "rightShoulder",
    "start",
    "select",
    "leftStickPress",
    "rightStickPress",
    // The d-pad buttons have no controls of their own: they drive "<Gamepad>/dpad".
    "",
    "",
    "",
    "",
};

// In the order of ControlComponent, since Parse casts a position here to the enum and ToString
// indexes with it. The empty first entry stands for the whole control.
constexpr std::array<std::string_view, 7> ComponentNames = {"", "x", "y", "up", "down", "left", "right"};

std::string Lower(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for negative values other than EOF, and a plain char can be negative
  // for non-ASCII bytes, hence the inner cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Entry {
  std::string name;  // canonical, e.g. "<Gamepad>/leftStick"
  bool twoDimensional;
};

// The control table, built once. Indices are stable for the run.
struct Table {
  std::vector<Entry> entries;
  std::unordered_map<std::string, int> byLowerName;
  std::array<int, static_cast<int>(Key::Count)> keys{};
  std::array<int, static_cast<int>(GamepadButton::Count)> buttons{};
  int leftStick = -1, rightStick = -1, leftTrigger = -1, rightTrigger = -1, dpad = -1;
  int pointerPress = -1, pointerPosition = -1, mouseLeft = -1, mousePosition = -1;
  int touchPress = -1, touchPosition = -1;

  int Add(std::string_view device, std::string_view control, bool twoDimensional) {
    std::string name = "<" + std::string(device) + ">/" + std::string(control);
    const int index = static_cast<int>(entries.size());
    // Has to come before the push below, which moves the name away. If a name were added twice,
    // emplace would keep the first index.
    byLowerName.emplace(Lower(name), index);
    entries.push_back({std::move(name), twoDimensional});
    return index;
  }

  // The order of the calls fixes the indices: the nine pointer, mouse and touch controls take 0 to
  // 8, so the first key, "a", gets 9.
  Table() {
    pointerPress = Add("Pointer", "press", false);
    pointerPosition = Add("Pointer", "position", true);
    mouseLeft = Add("Mouse", "leftButton", false);
    Add("Mouse", "rightButton", false);
    Add("Mouse", "middleButton", false);
    mousePosition = Add("Mouse", "position", true);
    Add("Mouse", "scroll", true);
    touchPress = Add("Touchscreen", "press", false);
    touchPosition = Add("Touchscreen", "position", true);
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) keys[k] = Add("Keyboard", KeyNames[k], false);
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
      buttons[b] = GamepadButtonNames[b].empty() ? -1 : Add("Gamepad", GamepadButtonNames[b], false);
    leftStick = Add("Gamepad", "leftStick", true);
    rightStick = Add("Gamepad", "rightStick", true);
    dpad = Add("Gamepad", "dpad", true);
    leftTrigger = Add("Gamepad", "leftTrigger", false);
    rightTrigger = Add("Gamepad", "rightTrigger", false);
  }
};

const Table& GetTable() {
  // A function-local static is initialised once, at the first call, even when several threads
  // arrive together.
  static const Table table;
  return table;
}

}  // namespace

std::optional<ControlPath> Parse(std::string_view path) {
  const Table& table = GetTable();
  std::string lower = Lower(path);
  // The full text is tried first because a plain control path contains a slash too; only when that
  // fails is the last part taken for a component.
  if (auto it = table.byLowerName.find(lower); it != table.byLowerName.end()) return ControlPath{it->second};
  // "<Device>/control/component": only two-dimensional controls have components.
  const std::size_t slash = lower.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  auto it = table.byLowerName.find(lower.substr(0, slash));
  if (it == table.byLowerName.end() || !table.entries[it->second].twoDimensional) return std::nullopt;
  // A view into lower, which lives until the function returns.
  const std::string_view component = std::string_view(lower).substr(slash + 1);
  // "<Gamepad>/leftStick/X" was lowered and split into "<gamepad>/leftstick" and "x", which
  // matches entry 1, ControlComponent::X. Starting at 1 skips the empty name, so a path with a
  // trailing slash is rejected.
  for (std::size_t c = 1; c < ComponentNames.size(); ++c)
    if (component == ComponentNames[c]) return ControlPath{it->second, static_cast<ControlComponent>(c)};
  return std::nullopt;
}

std::string ToString(ControlPath path) {
  if (!path.IsValid() || path.control >= Count()) return "<invalid>";
  std::string text = GetTable().entries[path.control].name;
  if (path.component != ControlComponent::Whole)
    text += "/" + std::string(ComponentNames[static_cast<int>(path.component)]);
  return text;
}

int Count() {
  return static_cast<int>(GetTable().entries.size());
}

bool IsTwoDimensional(int control) {
  return control >= 0 && control < Count() && GetTable().entries[control].twoDimensional;
}

// The value (0.3, -0.6) reads as (0.3, 0) for X, (-0.6, 0) for Y, (0, 0) for Up and (0.6, 0) for
// Down. A single component lands in x, where InputAction takes its scalars from.
Vector2 ReadComponent(Vector2 value, ControlComponent component) {
  switch (component) {
    case ControlComponent::Whole:
      return value;
    case ControlComponent::X:
      return {value.x, 0.0f};
    case ControlComponent::Y:
      return {value.y, 0.0f};
    case ControlComponent::Up:
      return {std::max(value.y, 0.0f), 0.0f};
    case ControlComponent::Down:
      return {std::max(-value.y, 0.0f), 0.0f};
    case ControlComponent::Left:
      return {std::max(-value.x, 0.0f), 0.0f};
    case ControlComponent::Right:
      return {std::max(value.x, 0.0f), 0.0f};
  }
  return value;
}

std::string_view KeyName(Key key) {
  // A negative value turns into a huge index, so the one comparison below rejects both ends of the
  // range, Key::Count included.
  const auto index = static_cast<std::size_t>(key);
  return index < KeyNames.size() ? KeyNames[index] : std::string_view();
}

std::optional<Key> KeyFromName(std::string_view name) {
  const std::string lower = Lower(name);
  // The table's names are lowered as well, since some, such as "leftArrow", contain capitals.
  for (std::size_t k = 0; k < KeyNames.size(); ++k)
    if (Lower(KeyNames[k]) == lower) return static_cast<Key>(k);
  return std::nullopt;
}

int KeyControl(Key key) {
  const auto index = static_cast<std::size_t>(key);
  return index < KeyNames.size() ? GetTable().keys[index] : -1;
}
// Returns -1 for the four d-pad buttons as well as for a value out of range, so callers must check
// before using the index. The d-pad's own control comes from DpadControl.
int GamepadButtonControl(GamepadButton button) {
  const auto index = static_cast<std::size_t>(button);
  return index < GamepadButtonNames.size() ? GetTable().buttons[index] : -1;
}
int GamepadStickControl(GamepadStick stick) {
  return stick == GamepadStick::Left ? GetTable().leftStick : GetTable().rightStick;
}
int GamepadTriggerControl(GamepadTrigger trigger) {
  return trigger == GamepadTrigger::Left ? GetTable().leftTrigger : GetTable().rightTrigger;
}
int DpadControl() {
  return GetTable().dpad;
}
int PointerPress() {
  return GetTable().pointerPress;
}
int PointerPosition() {
  return GetTable().pointerPosition;
}
int MousePrimaryButton() {
  return GetTable().mouseLeft;
}
int MousePosition() {
  return GetTable().mousePosition;
}
int TouchPress() {
  return GetTable().touchPress;
}
int TouchPosition() {
  return GetTable().touchPosition;
}

}  // namespace Platform::InputControls
