/*
 * Looks ahead along the direction of travel for something in the way. Each evaluation casts a
 * fresh ray and stores the result, which entering or leaving the state resets. The body that gives
 * the direction may sit on an ancestor, while the ray starts at this object's own position.
 */
#include "engine/ai/decisions/AIDecisionColliderOnPath.h"

#include "engine/characters/Character.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

namespace Korvane::Engine {

bool AIDecisionColliderOnPath::EvaluateCollision() {
  _collidedInThisFrame = ColliderInPath();
  return _collidedInThisFrame;
}

void AIDecisionColliderOnPath::Initialization() {
  _character = Platform::Ref<Character>(GetSceneObject().GetComponentInParent<Character>());
  _rb = Platform::Ref<Platform::PhysicsBody>(GetSceneObject().GetComponentInParent<Platform::PhysicsBody>());
}

void AIDecisionColliderOnPath::OnExitState() {
  AIDecision::OnExitState();
  _collidedInThisFrame = false;
}

bool AIDecisionColliderOnPath::ColliderInPath() {
  Platform::PhysicsWorld* world = Platform::PhysicsWorld::Find(GetEngine());
  // Without a body there is no way of moving to look along.
  if (world == nullptr || !_rb) return false;
  const Platform::Vector3 velocity = _rb->GetVelocity();
  // A body at rest gives no direction to cast in, so the answer is false even with an obstacle
  // right beside it.
  if (velocity.Length() <= 0.00001f) return false;
  Platform::RaycastHit hit;
  // The reach is rayLength whatever the speed: with the default of 2 units, a body moving at 10
  // units per second sees an obstacle about 0.2 seconds ahead.
  if (!world->Raycast(GetSceneObject().GetTransform().GetPosition(), velocity, hit, rayLength, TargetLayers,
                      Platform::QueryTriggers::Ignore)) {
    return false;
  }
  Platform::Log::Information("> collider in path " + hit.object->GetName());
  return true;
}

void AIDecisionColliderOnPath::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("TargetLayers", TargetLayers,
                {.description = "layers the forward ray reports", .layerMask = true});
  visitor.Field("rayLength", rayLength,
                {.description = "length of the forward ray", .unit = "units", .min = 0});
}

}  // namespace Korvane::Engine
