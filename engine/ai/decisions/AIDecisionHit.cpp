/*
 * Clears the hit count on leaving the state, after the base step, and exposes the threshold to the
 * visitor.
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
  visitor.Field("NumberOfHits", NumberOfHits);
}

}  // namespace Korvane::Engine
