/*
 * Measures how far this object stands from the brain's destination and lets Compare turn that
 * number into the answer Decide returns; nothing is stored between calls.
 */
#include "engine/ai/decisions/AIDecisionDistanceToDestination.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Engine {

bool AIDecisionDistanceToDestination::EvaluateDistance() {
  Tools::AIBrain* brain = GetBrain();
  // The brain is tested first because the second test reads through it.
  if (brain == nullptr || brain->DestinationPosition == Platform::Vector3::Zero()) return false;
  const float distance =
      Platform::Vector3::Distance(GetSceneObject().GetTransform().GetPosition(), brain->DestinationPosition);
  // For an object at (1, 1, 0) and a destination at (4, 5, 0), the value compared with Distance is
  // 5.
  return Compare(distance, ComparisonMode, Distance);
}

void AIDecisionDistanceToDestination::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("ComparisonMode", ComparisonMode,
                {.description = "how the distance to the destination is compared with Distance"});
  visitor.Field(
      "Distance", Distance,
      {.description = "the distance to the destination the comparison uses", .unit = "units", .min = 0});
}

}  // namespace Korvane::Engine
