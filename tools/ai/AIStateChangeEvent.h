#pragma once
// Raised by an AIBrain after every change of its current state, with the decision (and its answer)
// whose transition asked for it; a change asked by code or by the reset to the first state has none.
// Trace writers and debugging views listen to it; nothing in the kit does.

#include <string>

#include "core/events/KVEventManager.h"
#include "platform/core/Ref.h"

namespace Korvane::Tools {

class AIBrain;
class AIDecision;

struct AIStateChangeEvent {
  Platform::Ref<AIBrain> Brain;
  /// The state left ("" when the brain had none) and the state entered.
  std::string PreviousState;
  std::string NewState;
  /// The decision whose answer fired the transition; empty when none did.
  Platform::Ref<AIDecision> Decision;
  bool Answer = false;

  static void Trigger(const AIStateChangeEvent& e) { KVEventManager::TriggerEvent(e); }
};

}  // namespace Korvane::Tools
