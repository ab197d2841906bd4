/*
 * Builds one action set on demand and keeps its registration with the input system in step with
 * the component being enabled. Creation, enabling or an early lookup can trigger the build,
 * whichever comes first. The component owns the set, and later calls return the same one.
 */
#include "platform/input/PlayerInput.h"

#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

InputActionSet& PlayerInput::Actions() {
  if (_actions) return *_actions;
  InputSystem& input = InputSystem::Of(GetSceneObject().GetEngine());
  if (!settingsFile.empty()) {
    const std::string path = (Resources::AssetsRoot() / settingsFile).string();
    // A failed load leaves _actions null, which is what makes the fallback below run.
    if (auto settings = InputSettings::LoadFile(path)) {
      _actions = std::make_unique<InputActionSet>(*settings);
    } else {
      Log::Warning("[PlayerInput] " + GetName() + ": using the default input settings");
    }
  }
  if (!_actions) _actions = std::make_unique<InputActionSet>(input.Settings());
  // Enabled components follow the controls; until then the actions wait.
  if (IsActiveAndEnabled()) input.AddActionSet(*_actions);
  return *_actions;
}

void PlayerInput::OnCreate() {
  Actions();
}

void PlayerInput::OnEnable() {
  InputActionSet& actions = Actions();
  actions.EnableAll();
  InputSystem::Of(GetSceneObject().GetEngine()).AddActionSet(actions);
}

void PlayerInput::OnDisable() {
  // Nothing was built, so nothing is registered; going through Actions() would build a set only to
  // disable it.
  if (!_actions) return;
  _actions->DisableAll();
  if (InputSystem* system = _actions->System()) system->RemoveActionSet(*_actions);
}

void PlayerInput::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v.Field("settingsFile", settingsFile);
}

}  // namespace Platform
