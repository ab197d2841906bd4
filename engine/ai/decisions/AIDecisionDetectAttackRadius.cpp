/*
 * Compares the distance to the target the brain already has with the attack radius; it never looks
 * for a target itself, and answers false without one.
 */
#include "engine/ai/decisions/AIDecisionDetectAttackRadius.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Engine {

bool AIDecisionDetectAttackRadius::DetectTargetToAttack() {
  Tools::AIBrain* brain = GetBrain();
  if (brain == nullptr || !brain->Target) return false;
  // Height counts too, and the limit itself is outside: with a radius of 5, a target offset by (3,
  // 0, 4) gives false.
  return Platform::Vector3::Distance(GetSceneObject().GetTransform().GetPosition(),
                                     brain->Target->GetTransform().GetPosition()) < _attackRadius;
}

void AIDecisionDetectAttackRadius::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("_attackRadius", _attackRadius,
                {.description = "true when the target is within this distance", .unit = "units", .min = 0});
}

}  // namespace Korvane::Engine
