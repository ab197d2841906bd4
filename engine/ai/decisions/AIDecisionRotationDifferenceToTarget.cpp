/*
 * Measures how far a pivot's forward direction is turned away from the brain's target and lets
 * Compare judge the angle. The pivot is chosen on each evaluation, so a change of ForwardTransform
 * counts from the next one.
 */
#include "engine/ai/decisions/AIDecisionRotationDifferenceToTarget.h"

#include "engine/ai/detail/BrainTarget.h"
#include "platform/debug/Debug.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Time.h"

namespace Korvane::Engine {

bool AIDecisionRotationDifferenceToTarget::EvaluateDistance() {
  Platform::SceneObject* target = detail::CheckedTarget(GetBrain());
  if (target == nullptr) return false;
  Platform::SceneObject* pivot = ForwardTransform.Get();
  if (pivot == nullptr) pivot = &GetSceneObject();
  const Platform::Transform& from = pivot->GetTransform();
  const Platform::Vector3 forward = from.Forward();
  // The angle has no sign: a target straight ahead gives 0, one directly to either side 90 and one
  // directly behind 180.
  const float angle =
      Platform::Vector3::Angle(forward, target->GetTransform().GetPosition() - from.GetPosition());
  // Drawn before the comparison, so the line appears whatever the answer is, but not when there is
  // no target.
  Platform::Debug::DrawLine(from.GetPosition(), from.GetPosition() + forward * 10.0f,
                            Platform::Color(1, 0, 0, 1), Platform::Time::FrameTime());
  return Compare(angle, ComparisonMode, AngularDistance);
}

void AIDecisionRotationDifferenceToTarget::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("ComparisonMode", ComparisonMode,
                {.description = "how the angle to the target is compared with AngularDistance"});
  visitor.Field("AngularDistance", AngularDistance,
                {.description = "the angle the comparison uses", .unit = "degrees", .min = 0, .max = 180});
  visitor.Field("ForwardTransform", ForwardTransform,
                {.description = "the object whose forward direction is compared (this object when empty)"});
}

}  // namespace Korvane::Engine
