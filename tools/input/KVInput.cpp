/*
 * Connects one input action to its own subscribers. RegisterAction hooks the three trigger methods
 * to the action's callbacks, and each trigger updates the stored value and state before passing
 * the context on. The action is looked up by ActionID at every use rather than kept, so the ID
 * must stay the same between registering and deregistering. A count of open registrations tells
 * the destructor how much is left to undo.
 */
#include "tools/input/KVInput.h"

#include <stdexcept>

#include "platform/scene/Time.h"

namespace Korvane::Tools {

using Platform::InputCallbackContext;

KVInput::KVInputAction::KVInputAction(Platform::PlayerInput* playerInput, std::string actionID,
                                      ActionType actionType)
    : ActionID(std::move(actionID)),
      _state(std::make_unique<KVStateMachine<InputActionStates>>(nullptr, false)),
      _playerInput(playerInput),
      _actionType(actionType) {
  _state->ChangeState(InputActionStates::Off);
}

KVInput::KVInputAction::~KVInputAction() {
  if (_registrations <= 0) return;
  // Quietly: a destructor must not throw, and a player input that is gone took its actions along.
  Platform::PlayerInput* playerInput = _playerInput.Get();
  // The player input is asked directly because this class's own FindAction throws when the action
  // is missing.
  Platform::InputAction* action = playerInput != nullptr ? playerInput->FindAction(ActionID) : nullptr;
  // Each pass undoes one RegisterAction call, so two calls without a DeRegisterAction take two
  // passes.
  for (; action != nullptr && _registrations > 0; --_registrations) {
    action->started.Remove(this, &KVInputAction::TriggerActionStarted);
    action->performed.Remove(this, &KVInputAction::TriggerActionPerformed);
    action->canceled.Remove(this, &KVInputAction::TriggerActionCanceled);
  }
}

float KVInput::KVInputAction::TimeSinceLastActionStarted() const {
  // The stamp and this reading use the same unscaled clock, so slowing game time does not change
  // the result: a start stamped at 12.0 reads 1.5 at 13.5.
  return static_cast<float>(Platform::Time::UnscaledTime()) - _lastActionStartedAt;
}

float KVInput::KVInputAction::TimeSinceLastActionCanceled() const {
  return static_cast<float>(Platform::Time::UnscaledTime()) - _lastActionCanceledAt;
}

Platform::InputAction& KVInput::KVInputAction::FindAction() const {
  Platform::PlayerInput* playerInput = _playerInput.Get();
  Platform::InputAction* action = playerInput != nullptr ? playerInput->FindAction(ActionID) : nullptr;
  // Without a player-input component there are no settings to hold the action: the same error.
  if (action == nullptr) throw std::runtime_error("No action " + ActionID + " in input settings");
  return *action;
}

void KVInput::KVInputAction::RegisterAction() {
  Platform::InputAction& action = FindAction();
  action.started.Add(this, &KVInputAction::TriggerActionStarted);
  action.performed.Add(this, &KVInputAction::TriggerActionPerformed);
  action.canceled.Add(this, &KVInputAction::TriggerActionCanceled);
  // A failed look-up throws before this point and leaves the count unchanged.
  ++_registrations;
}

void KVInput::KVInputAction::DeRegisterAction() {
  Platform::InputAction& action = FindAction();
  action.started.Remove(this, &KVInputAction::TriggerActionStarted);
  action.performed.Remove(this, &KVInputAction::TriggerActionPerformed);
  action.canceled.Remove(this, &KVInputAction::TriggerActionCanceled);
  // Without the guard, an unmatched call would take the count to -1, the next registration would
  // bring it to 0, and the destructor would return early with handlers still attached.
  if (_registrations > 0) --_registrations;
}

void KVInput::KVInputAction::TriggerActionStarted(const InputCallbackContext& context) {
  ReadValue(context);
  _lastActionStartedAt = static_cast<float>(Platform::Time::UnscaledTime());
  _state->ChangeState(InputActionStates::Started);
  if (!OnActionStarted.IsEmpty()) OnActionStarted.Invoke(context);
}

void KVInput::KVInputAction::TriggerActionPerformed(const InputCallbackContext& context) {
  ReadValue(context);
  _state->ChangeState(InputActionStates::Performed);
  OnActionPerformed.Invoke(context);
}

void KVInput::KVInputAction::TriggerActionCanceled(const InputCallbackContext& context) {
  ReadValue(context);
  _lastActionCanceledAt = static_cast<float>(Platform::Time::UnscaledTime());
  _state->ChangeState(InputActionStates::Canceled);
  OnActionCanceled.Invoke(context);
}

void KVInput::KVInputAction::ReadValue(const InputCallbackContext& context) {
  // The two-dimensional read is made only for actions declared as Value; for the other types
  // _value stays at (0, 0).
  if (_actionType == ActionType::Value) _value = context.ReadVector2();
}

}  // namespace Korvane::Tools
