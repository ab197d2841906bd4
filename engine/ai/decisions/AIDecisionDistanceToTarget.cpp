/*
 * Judges the distance between this object and the brain's target through Compare. The target is
 * read through CheckedTarget, so an evaluation can also clear the brain's Target.
 */
#include "engine/ai/decisions/AIDecisionDistanceToTarget.h"

#include "engine/ai/detail/BrainTarget.h"
#include "platform/scene/FieldVisitor.h"

namespace Korvane::Engine {

bool AIDecisionDistanceToTarget::EvaluateDistance() {
  // Covers a missing brain as well, so one null test is enough before the positions are read.
  Platform::SceneObject* target = detail::CheckedTarget(GetBrain());
  if (target == nullptr) return false;
  const float distance = Platform::Vector3::Distance(GetSceneObject().GetTransform().GetPosition(),
                                                     target->GetTransform().GetPosition());
  return Compare(distance, ComparisonMode, Distance);
}

void AIDecisionDistanceToTarget::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("ComparisonMode", ComparisonMode,
                {.description = "how the distance to the target is compared with Distance"});
  visitor.Field("Distance", Distance,
                {.description = "the distance to the target the comparison uses", .unit = "units", .min = 0});
}

}  // namespace Korvane::Engine
