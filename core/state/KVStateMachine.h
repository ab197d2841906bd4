#pragma once
// A minimal state holder over an enumeration T: current and previous state, a local callback on every
// change and, when TriggerEvents is set, a KVStateChangeEvent over T on the bus. No transition table:
// the owner decides when to change state. Not a component, but an Object, so that change events can
// hold it by a weak handle (Ref).

#include <type_traits>

#include "core/events/KVEventManager.h"
#include "core/state/KVIStateMachine.h"
#include "core/state/KVStateChangeEvent.h"
#include "platform/core/Delegate.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace Korvane::Tools {

template <class T>
class KVStateMachine : public KVIStateMachine, public Platform::Object {
  static_assert(std::is_enum_v<T>, "KVStateMachine runs over an enumeration");

 public:
  /// Local callback, no arguments; always called before the bus event.
  using OnStateChangeDelegate = Platform::Delegate<>;

  /// Both states start at the enumeration's value 0. `target` may be empty.
  KVStateMachine(Platform::Ref<Platform::SceneObject> target, bool triggerEvents)
      : Target(target), _triggerEvents(triggerEvents) {}
  KVStateMachine(const KVStateMachine&) = delete;
  KVStateMachine& operator=(const KVStateMachine&) = delete;

  bool TriggerEvents() const override { return _triggerEvents; }
  void SetTriggerEvents(bool value) override { _triggerEvents = value; }

  T CurrentState() const { return _currentState; }
  T PreviousState() const { return _previousState; }

  /// Moves to `newState`; a change to the current state does nothing (no callback, no event).
  virtual void ChangeState(T newState) {
    if (newState == _currentState) return;
    _previousState = _currentState;
    _currentState = newState;
    Announce();
  }

  /// Goes back to the previous state, which keeps its value. Always counts as a change, even when the
  /// two states are already equal.
  virtual void RestorePreviousState() {
    _currentState = _previousState;
    Announce();
  }

  /// The scene object the machine belongs to; copied into every change event.
  Platform::Ref<Platform::SceneObject> Target;
  OnStateChangeDelegate OnStateChange;

 private:
  void Announce() {
    if (!OnStateChange.IsEmpty()) OnStateChange.Invoke();
    if (_triggerEvents) KVEventManager::TriggerEvent(KVStateChangeEvent<T>(*this));
  }

  bool _triggerEvents;
  T _currentState = static_cast<T>(0);
  T _previousState = static_cast<T>(0);
};

}  // namespace Korvane::Tools
