#pragma once
// A set of input actions built from the input settings; what a player-input component holds.
// While registered with an input system its enabled actions follow the controls.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/input/InputAction.h"
#include "platform/input/InputSettings.h"

namespace Platform {

class InputSystem;

class InputActionSet {
 public:
  InputActionSet() = default;
  /// One enabled action per action of the settings, in their order.
  explicit InputActionSet(const InputSettings& settings);
  ~InputActionSet();
  InputActionSet(const InputActionSet&) = delete;
  InputActionSet& operator=(const InputActionSet&) = delete;

  /// The action of that name, or nullptr when the set has none.
  InputAction* FindAction(std::string_view name) const;
  /// Adds an action (enabled) and returns it; the set owns it.
  InputAction& AddAction(InputActionSettings settings);
  const std::vector<std::unique_ptr<InputAction>>& Actions() const { return _actions; }

  void EnableAll();
  void DisableAll();

  /// The system this set is registered with, or nullptr.
  InputSystem* System() const { return _system; }

 private:
  friend class InputSystem;
  std::vector<std::unique_ptr<InputAction>> _actions;
  InputSystem* _system = nullptr;
};

}  // namespace Platform
