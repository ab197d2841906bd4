/*
 * Finds the nearest tagged object within a sphere and gives the brain both the object and its
 * position. DetectTarget keeps a suitable present target while the cooldown runs; otherwise it
 * gathers the shapes in range, lets GetNearestEnemy choose among them and restarts the cooldown on
 * success. A search that finds nobody leaves the brain's Target as it is.
 */
#include "engine/ai/decisions/AIDecisionDetectTargetRadius.h"

#include "engine/ai/detail/BrainTarget.h"
#include "engine/characters/Character.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Time.h"

namespace Korvane::Engine {

void AIDecisionDetectTargetRadius::Initialization() {
  _character = Platform::Ref<Character>(GetSceneObject().GetComponentInParent<Character>());
  _timer = DetectionCooldown;
}

void AIDecisionDetectTargetRadius::OnEnterState() {
  AIDecision::OnEnterState();
  _timer = DetectionCooldown;
}

bool AIDecisionDetectTargetRadius::DetectTarget() {
  Tools::AIBrain* brain = GetBrain();
  Platform::SceneObject* current = detail::CheckedTarget(brain);
  // The cooldown spares the search only while the brain has a target with the wanted tag; without
  // one, each call searches. The timer runs down only here, so a cooldown of 1 second at 0.02
  // seconds per frame gives about 50 calls between searches. DestinationPosition is not refreshed
  // in that time.
  if (current != nullptr && current->CompareTag(TargetEnemyTag) && _timer > 0.0f) {
    _timer -= Platform::Time::FrameTime();
    return true;
  }
  const Platform::SceneObject& facing = _character ? _character->GetSceneObject() : GetSceneObject();
  _facingDirection = facing.GetTransform().Forward();
  _raycastOrigin = GetSceneObject().GetTransform().GetPosition();
  // Emptied before the world is looked up, so that without a physics world the choice below sees
  // no shapes left from an earlier search.
  _detectionCollider.clear();
  if (Platform::PhysicsWorld* world = Platform::PhysicsWorld::Find(GetEngine())) {
    world->OverlapSphere(_raycastOrigin, Radius, _detectionCollider, TargetLayer,
                         Platform::QueryTriggers::Collide);
  }
  // The replacement is stored in the field itself, so later calls compare with it in the cooldown
  // test as well.
  if (TargetEnemyTag.empty()) TargetEnemyTag = "Untagged";
  if (Platform::SceneObject* nearest = GetNearestEnemy(_detectionCollider, TargetEnemyTag)) {
    if (brain != nullptr) {
      brain->Target = Platform::Ref<Platform::SceneObject>(nearest);
      // A copy of the position at this moment: it does not follow the target until another search
      // succeeds.
      brain->DestinationPosition = nearest->GetTransform().GetPosition();
    }
    _timer = DetectionCooldown;
    return true;
  }
  // Still true while the brain holds a target, even one outside Radius or with another tag. The
  // timer is not restarted here.
  return brain != nullptr && brain->Target;
}

Platform::SceneObject* AIDecisionDetectTargetRadius::GetNearestEnemy(
    const std::vector<Platform::CollisionShape*>& colliders, const std::string& tag) const {
  const Platform::Vector3 here = GetSceneObject().GetTransform().GetPosition();
  Platform::SceneObject* nearest = nullptr;
  float best = 2147483648.0f;
  for (Platform::CollisionShape* shape : colliders) {
    Platform::SceneObject& object = shape->GetSceneObject();
    if (!object.IsActiveInHierarchy() || !object.CompareTag(tag)) continue;
    // Measured to the object's position, not to the shape's surface, so a large object that only
    // reaches into the sphere may lie farther away than Radius.
    const float distance = Platform::Vector3::Distance(here, object.GetTransform().GetPosition());
    // The strict comparison lets the first of two equally distant objects win, and further shapes
    // of the same object change nothing.
    if (distance < best) {
      best = distance;
      nearest = &object;
    }
  }
  return nearest;
}

void AIDecisionDetectTargetRadius::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("Radius", Radius,
                {.description = "true when a target is within this distance; it becomes the brain's Target",
                 .unit = "units",
                 .min = 0});
  visitor.Field("DetectionOriginOffset", DetectionOriginOffset,
                {.description = "centre of the detection sphere, from the character (editor drawing only)",
                 .unit = "units"});
  visitor.Field("TargetLayer", TargetLayer,
                {.description = "layers of the targets it looks for", .layerMask = true});
  visitor.Field("TargetEnemyTag", TargetEnemyTag,
                {.description = "only objects with this tag count (empty: Untagged)"});
  visitor.Field("DetectionCooldown", DetectionCooldown,
                {.description = "time between two searches", .unit = "seconds", .min = 0});
}

}  // namespace Korvane::Engine
