#pragma once
// PlayerInput: the component whose action set holds a player's input actions. The set is built
// from the input settings on first use (the engine input system's settings, or `settingsFile`
// when set) and follows the controls while the component is enabled.

#include <memory>
#include <string>
#include <string_view>

#include "platform/input/InputActionSet.h"
#include "platform/scene/Component.h"

namespace Platform {

class PlayerInput : public Component {
 public:
  /// Input settings file, relative to the assets folder; empty: the input system's settings.
  std::string settingsFile;

  /// The action set, built on first use.
  InputActionSet& Actions();
  /// The action of that name, or nullptr when the settings have none.
  InputAction* FindAction(std::string_view name) { return Actions().FindAction(name); }

  void Describe(FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<InputActionSet> _actions;
};

}  // namespace Platform
