#pragma once
// AITransition: one entry of a state's transitions: a decision and the states to go to on each answer.

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/FieldVisitor.h"
#include "tools/ai/AIDecision.h"

namespace Korvane::Tools {

struct AITransition {
  /// The question asked; a transition without one is skipped.
  Platform::Ref<AIDecision> Decision;
  /// The state to go to when Decide answers true; empty: no transition on that answer.
  std::string TrueState;
  /// The state to go to when Decide answers false; empty: no transition on that answer.
  std::string FalseState;

  void Describe(Platform::FieldVisitor& visitor) {
    visitor.Field("Decision", Decision,
                  {.description = "the decision asked (a component on the brain's object or below)"});
    visitor.Field("TrueState", TrueState,
                  {.description = "the state to go to when the decision answers true (empty: stay)"});
    visitor.Field("FalseState", FalseState,
                  {.description = "the state to go to when the decision answers false (empty: stay)"});
  }
};

}  // namespace Korvane::Tools
