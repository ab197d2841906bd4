/*
 * Owns its actions through pointers, so an action keeps its address when the list grows and
 * references from AddAction stay valid. Lookup is a case-sensitive scan in order of adding: of two
 * equal names the first wins. Destruction unregisters the set from its system.
 */
#include "platform/input/InputActionSet.h"

#include "platform/input/InputSystem.h"

namespace Platform {

InputActionSet::InputActionSet(const InputSettings& settings) {
  for (const InputActionSettings& action : settings.actions) AddAction(action);
}

InputActionSet::~InputActionSet() {
  if (_system != nullptr) _system->RemoveActionSet(*this);
}

InputAction* InputActionSet::FindAction(std::string_view name) const {
  for (const auto& action : _actions)
    if (action->Name() == name) return action.get();
  return nullptr;
}

InputAction& InputActionSet::AddAction(InputActionSettings settings) {
  _actions.push_back(std::make_unique<InputAction>(std::move(settings)));
  return *_actions.back();
}

void InputActionSet::EnableAll() {
  for (const auto& action : _actions) action->Enable();
}

void InputActionSet::DisableAll() {
  for (const auto& action : _actions) action->Disable();
}

}  // namespace Platform
