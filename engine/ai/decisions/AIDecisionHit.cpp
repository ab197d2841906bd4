/*
 * Clears the hit count when a state visit ends and describes the threshold.
 */
#include "engine/ai/decisions/AIDecisionHit.h"

#include "platform/scene/FieldVisitor.h"

namespace Korvane::Engine {

void AIDecisionHit::OnExitState() {
  AIDecision::OnExitState();
  _hitCounter = 0;
}

void AIDecisionHit::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  // With 0 here the decision is true before any hit.
  visitor.Field(
      "NumberOfHits", NumberOfHits,
      {.description = "true once the character has been hit this many times in the state", .min = 0});
}

}  // namespace Korvane::Engine
