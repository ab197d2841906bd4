#pragma once
// KVInput: home of the input layer's types. KVInputAction wraps one action of the input system,
// follows it through Off / Started / Performed / Canceled, keeps its latest value and the unscaled
// times of its last start and cancel, and passes the input system's moments on to its own
// subscribers.

#include <cstdint>
#include <memory>
#include <string>

#include "core/state/KVStateMachine.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/input/InputAction.h"
#include "platform/input/PlayerInput.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace Korvane::Tools {

class KVInput : public Platform::Component {
 public:
  enum class InputActionStates : std::int32_t { Off = 0, Started = 1, Performed = 2, Canceled = 3 };
  /// Only Value changes behaviour: such an action reads a two-dimensional value at every callback.
  enum class ActionType : std::int32_t { Value = 0, Button = 1, PassThrough = 2 };

  class KVInputAction;
};

class KVInput::KVInputAction {
 public:
  using ActionStartedMethodDelegate = Platform::Delegate<const Platform::InputCallbackContext&>;
  using ActionPerformedMethodDelegate = Platform::Delegate<const Platform::InputCallbackContext&>;
  using ActionCanceledMethodDelegate = Platform::Delegate<const Platform::InputCallbackContext&>;

  /// Stores its arguments and puts State in Off (no target, no state-change events). Does not
  /// look the action up yet.
  KVInputAction(Platform::PlayerInput* playerInput, std::string actionID, ActionType actionType);
  /// Unsubscribes from the input system's action if still registered, so no callback outlives it.
  virtual ~KVInputAction();
  KVInputAction(const KVInputAction&) = delete;
  KVInputAction& operator=(const KVInputAction&) = delete;

  /// The action's life-cycle state; the machine itself is replaced only by this class.
  KVStateMachine<InputActionStates>& State() const { return *_state; }

  /// Name of the input-system action followed, e.g. "Tap".
  std::string ActionID;
  /// Called after the action has started, been performed, been cancelled.
  ActionStartedMethodDelegate OnActionStarted;
  ActionPerformedMethodDelegate OnActionPerformed;
  ActionCanceledMethodDelegate OnActionCanceled;

  /// Unscaled seconds since the last start (since the application started, before the first).
  float TimeSinceLastActionStarted() const;
  /// Unscaled seconds since the last cancellation (likewise).
  float TimeSinceLastActionCanceled() const;
  /// The last value read (Value actions only); (0, 0) until then.
  Platform::Vector2 Value() const { return _value; }

  /// Subscribes TriggerActionStarted, TriggerActionPerformed and TriggerActionCanceled, in this
  /// order, to the action's started, performed and cancelled callbacks. Throws std::runtime_error
  /// "No action " + ActionID + " in input settings" when the action set has no such action.
  void RegisterAction();
  /// The same look-up (and failure), then removes the three subscriptions in the same order.
  void DeRegisterAction();

  /// Called by the input system; each reads the value, stamps the time where it applies, changes
  /// State and then calls its subscribers, so they see the new state and the fresh value.
  virtual void TriggerActionStarted(const Platform::InputCallbackContext& context);
  virtual void TriggerActionPerformed(const Platform::InputCallbackContext& context);
  virtual void TriggerActionCanceled(const Platform::InputCallbackContext& context);

 protected:
  void SetState(std::unique_ptr<KVStateMachine<InputActionStates>> state) { _state = std::move(state); }

 private:
  Platform::InputAction& FindAction() const;
  void ReadValue(const Platform::InputCallbackContext& context);

  std::unique_ptr<KVStateMachine<InputActionStates>> _state;
  float _lastActionStartedAt = 0.0f;
  float _lastActionCanceledAt = 0.0f;
  Platform::Vector2 _value;
  Platform::Ref<Platform::PlayerInput> _playerInput;
  ActionType _actionType;
  int _registrations = 0;  // RegisterAction calls not yet undone
};

}  // namespace Korvane::Tools
