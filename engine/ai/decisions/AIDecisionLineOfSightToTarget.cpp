/*
 * Answers whether the brain's target is in view by casting one ray towards it. Initialization
 * finds the shape whose centre serves as the eye; CheckLineOfSight works out start and direction
 * anew on each call, so both follow moving objects.
 */
#include "engine/ai/decisions/AIDecisionLineOfSightToTarget.h"

#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Engine {

void AIDecisionLineOfSightToTarget::Initialization() {
  _collider = Platform::Ref<Platform::CollisionShape>(
      GetSceneObject().GetComponentInParent<Platform::CollisionShape>());
}

bool AIDecisionLineOfSightToTarget::CheckLineOfSight() {
  Tools::AIBrain* brain = GetBrain();
  if (brain == nullptr || !brain->Target) return false;
  Platform::PhysicsWorld* world = Platform::PhysicsWorld::Find(GetEngine());
  // With no physics world there is nothing to hit, so the view counts as clear.
  if (world == nullptr) return true;
  // Without a shape the object's own position is the eye.
  const Platform::Vector3 centre =
      _collider ? _collider->GetBounds().center : GetSceneObject().GetTransform().GetPosition();
  _raycastOrigin = centre + LineOfSightOffset * 0.5f;
  const Platform::Vector3 toTarget = brain->Target->GetTransform().GetPosition() - _raycastOrigin;
  // Dropping z keeps depth out of the ray's length: a difference of (3, 4, 7) gives 5, not about
  // 8.6.
  const Platform::Vector3 planar{toTarget.x, toTarget.y, 0.0f};
  const float length = planar.Length();
  // Standing on the target: nothing can lie between.
  if (length <= 0.00001f) return true;
  // The ray ends at the target's distance, so an obstacle behind the target does not block the
  // view.
  return !world->Raycast(_raycastOrigin, planar, length, ObstacleLayerMask, Platform::QueryTriggers::Collide);
}

void AIDecisionLineOfSightToTarget::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("ObstacleLayerMask", ObstacleLayerMask,
                {.description = "layers that block the line of sight", .layerMask = true});
  visitor.Field("LineOfSightOffset", LineOfSightOffset,
                {.description = "where the line of sight starts, from the character", .unit = "units"});
}

}  // namespace Korvane::Engine
