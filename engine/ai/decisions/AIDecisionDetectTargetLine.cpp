/*
 * Searches along a line for a target and hands it to the brain. DetectTarget first sets the box
 * size, facing and origin, since Cast reads the size and origin from the members; it then casts
 * one or both ways and checks whether an obstacle hides the candidate. Each path that answers
 * false also clears the brain's Target, including one that something else had set. Without a brain
 * the answer is worked out the same way, but no target is stored.
 */
#include "engine/ai/decisions/AIDecisionDetectTargetLine.h"

#include <array>

#include "engine/characters/Character.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Engine {

void AIDecisionDetectTargetLine::Initialization() {
  _character = Platform::Ref<Character>(GetSceneObject().GetComponentInParent<Character>());
}

// Writes the candidate, direction and distance only on a hit, so a miss leaves the result of an
// earlier cast untouched. DetectTarget relies on this when it casts both ways with the same
// candidate variable.
bool AIDecisionDetectTargetLine::Cast(Platform::Vector3 direction, Platform::SceneObject*& candidate) {
  Platform::PhysicsWorld* world = Platform::PhysicsWorld::Find(GetEngine());
  if (world == nullptr) return false;
  Platform::RaycastHit hit;
  bool found = false;
  if (DetectMethod == DetectMethods::WideRay) {
    // Moves the box off the origin by half its size in the direction of the cast. With a size of
    // (1, 1, 2), direction (0, 0, 1) shifts the centre by 1 in z, and direction (1, 0, 0) shifts
    // it by 0.5 in x.
    const Platform::Vector3 centre =
        _raycastOrigin +
        Platform::Vector3{direction.x * _boxcastSize.x * 0.5f, 0.0f, direction.z * _boxcastSize.z * 0.5f};
    found = world->BoxCast(centre, _boxcastSize, direction, hit, Platform::Quaternion::Identity(),
                           DetectionDistance, TargetLayer, Platform::QueryTriggers::Collide);
  } else {
    found = world->Raycast(_raycastOrigin, direction, hit, DetectionDistance, TargetLayer,
                           Platform::QueryTriggers::Collide);
  }
  if (!found) return false;
  _direction = direction;
  // Measured from the line's origin and not from the shifted box centre, so that DetectTarget can
  // compare it with an obstacle's distance from that same origin.
  _distanceToTarget = Platform::Vector3::Distance(_raycastOrigin, hit.point);
  candidate = hit.object;
  return true;
}

bool AIDecisionDetectTargetLine::DetectTarget() {
  Tools::AIBrain* brain = GetBrain();
  // Reset before casting so that GetDistanceToTarget gives 0 when nothing is hit. The direction is
  // not reset and keeps its value from the last hit.
  _distanceToTarget = 0.0f;
  // Worked out on each evaluation, so changed fields take effect at once. The defaults, RayWidth 1
  // and DetectionDistance 10, give (1, 1, 2).
  _boxcastSize = {RayWidth, RayWidth, DetectionDistance / 5.0f};
  if (DetectionSpace == DetectionSpaces::Global) {
    _facingDirection = Platform::Vector3::Forward();
  } else {
    // A decision on no character looks along its own object's forward.
    const Platform::SceneObject& facing = _character ? _character->GetSceneObject() : GetSceneObject();
    _facingDirection = facing.GetTransform().Forward();
  }
  _raycastOrigin = GetSceneObject().GetTransform().GetPosition();

  // When both casts hit, the one behind replaces the one in front.
  Platform::SceneObject* candidate = nullptr;
  // Each test excludes the opposite setting: Front runs just the first cast, Back just the second,
  // and Both passes the two tests. The return values are not needed, as the candidate pointer
  // shows whether there was a hit.
  if (DetectionDirection != DetectionDirections::Back) Cast(_facingDirection, candidate);
  if (DetectionDirection != DetectionDirections::Front) Cast(-_facingDirection, candidate);

  if (candidate == nullptr) {
    if (brain != nullptr) brain->Target = {};
    return false;
  }
  const Platform::Vector3 toCandidate = candidate->GetTransform().GetPosition() - _raycastOrigin;
  const float planarDistance = Platform::Vector3{toCandidate.x, toCandidate.y, 0.0f}.Length();
  Platform::RaycastHit obstacle;
  Platform::PhysicsWorld* world = Platform::PhysicsWorld::Find(GetEngine());
  // An obstacle hides the candidate only when it is strictly nearer than the candidate's hit
  // point: with that point at 6, an obstacle hit at 4 clears the Target, while one at 6 does not.
  // The first two tests avoid casting a ray that has no direction or no length.
  if (toCandidate.Length() > 0.00001f && planarDistance > 0.0f &&
      world->Raycast(_raycastOrigin, toCandidate, obstacle, planarDistance, ObstaclesLayer,
                     Platform::QueryTriggers::Collide) &&
      obstacle.distance < _distanceToTarget) {
    if (brain != nullptr) brain->Target = {};
    return false;
  }
  if (brain != nullptr) brain->Target = Platform::Ref<Platform::SceneObject>(candidate);
  return true;
}

void AIDecisionDetectTargetLine::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("DetectMethod", DetectMethod, {.description = "one ray, or three rays spread over RayWidth"});
  visitor.Field("DetectionSpace", DetectionSpace,
                {.description = "whether DetectionDirection is in world space or the character's own"});
  visitor.Field("DetectionDirection", DetectionDirection, {.description = "which way the rays look"});
  visitor.Field("RayWidth", RayWidth, {.description = "spread of the side rays", .unit = "units", .min = 0});
  visitor.Field("DetectionDistance", DetectionDistance,
                {.description = "how far the rays look", .unit = "units", .min = 0});
  visitor.Field(
      "DetectionOriginOffset", DetectionOriginOffset,
      {.description = "where the rays start, from the character (editor drawing only)", .unit = "units"});
  visitor.Field("TargetLayer", TargetLayer,
                {.description = "layers of the targets it looks for", .layerMask = true});
  visitor.Field("ObstaclesLayer", ObstaclesLayer,
                {.description = "layers that block the view", .layerMask = true});
}

// The numbers in these three tables repeat the enumerators' values and have to change together
// with them.
std::span<const Platform::EnumEntry> EnumEntries(AIDecisionDetectTargetLine::DetectMethods) {
  static constexpr std::array<Platform::EnumEntry, 2> entries{{{"Ray", 0}, {"WideRay", 1}}};
  return entries;
}
std::span<const Platform::EnumEntry> EnumEntries(AIDecisionDetectTargetLine::DetectionSpaces) {
  static constexpr std::array<Platform::EnumEntry, 2> entries{{{"Character", 0}, {"Global", 1}}};
  return entries;
}
std::span<const Platform::EnumEntry> EnumEntries(AIDecisionDetectTargetLine::DetectionDirections) {
  static constexpr std::array<Platform::EnumEntry, 3> entries{{{"Front", 0}, {"Back", 1}, {"Both", 2}}};
  return entries;
}

}  // namespace Korvane::Engine
