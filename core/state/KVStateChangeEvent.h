#pragma once
// Raised by a KVStateMachine over T (when its TriggerEvents is set) after every state change. Each
// enumeration T gives a distinct record type on the bus.

#include "platform/core/Ref.h"

namespace Platform {
class SceneObject;
}

namespace Korvane::Tools {

template <class T>
class KVStateMachine;

template <class T>
struct KVStateChangeEvent {
  /// The scene object the machine belongs to (may be empty).
  Platform::Ref<Platform::SceneObject> Target;
  /// The machine that changed, as a weak handle: a listener that keeps the event finds it empty once
  /// the machine is gone.
  Platform::Ref<KVStateMachine<T>> TargetStateMachine;
  T NewState{};
  T PreviousState{};

  /// Built from the machine after its change: its target, itself, its current and previous states.
  explicit KVStateChangeEvent(KVStateMachine<T>& stateMachine)
      : Target(stateMachine.Target),
        TargetStateMachine(stateMachine),
        NewState(stateMachine.CurrentState()),
        PreviousState(stateMachine.PreviousState()) {}
};

}  // namespace Korvane::Tools
