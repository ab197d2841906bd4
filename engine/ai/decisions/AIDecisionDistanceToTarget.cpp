/*
 * Compares the present gap between this object and the brain's target with the set distance and
 * keeps no state of its own. CheckedTarget may clear the brain's Target on the way, so asking can
 * change what other decisions see.
 */
#include "engine/ai/decisions/AIDecisionDistanceToTarget.h"

#include "engine/ai/detail/BrainTarget.h"
#include "platform/scene/FieldVisitor.h"

namespace Korvane::Engine {

bool AIDecisionDistanceToTarget::EvaluateDistance() {
  Platform::SceneObject* target = detail::CheckedTarget(GetBrain());
  if (target == nullptr) return false;
  const float distance = Platform::Vector3::Distance(GetSceneObject().GetTransform().GetPosition(),
                                                     target->GetTransform().GetPosition());
  return Compare(distance, ComparisonMode, Distance);
}

void AIDecisionDistanceToTarget::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("ComparisonMode", ComparisonMode);
  visitor.Field("Distance", Distance);
}

}  // namespace Korvane::Engine
