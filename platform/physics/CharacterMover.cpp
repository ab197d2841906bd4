/*
 * Checks whether a move can run, then leaves the sliding, climbing and hit reports to the physics
 * world, which as a friend has access to the private state. Setters that change the capsule or
 * whether it collides notify the base shape; the other limits are just stored.
 */
#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "platform/data/LoadProblems.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/WorldAccess.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

namespace Platform {

CharacterMover::CollisionFlags CharacterMover::Move(Vector3 displacement) {
  // Without a world, or while inactive or disabled, nothing moves and None is returned, but this
  // early return leaves the stored flags and velocity as they were.
  if (GetWorld() == nullptr || !IsActiveAndEnabled()) return None;
  return static_cast<CollisionFlags>(detail::WorldAccess::MoveCharacter(*GetWorld(), *this, displacement));
}

void CharacterMover::SetDetectCollisions(bool on) {
  if (on == _detectCollisions) return;
  _detectCollisions = on;
  // The size is the same, but the switch goes through the same notice as a size change.
  NoteGeometryChanged();
}

void CharacterMover::SetRadius(float radius) {
  // The sign is dropped before the comparison, so setting -0.5 on a radius of 0.5 counts as no
  // change.
  radius = std::fabs(radius);
  if (radius == _radius) return;
  _radius = radius;
  NoteGeometryChanged();
}

void CharacterMover::SetHeight(float height) {
  height = std::fabs(height);
  if (height == _height) return;
  _height = height;
  NoteGeometryChanged();
}

void CharacterMover::SetSlopeLimit(float degrees) {
  // Held to 0..180, so 200 is stored as 180. No geometry notice follows, because the limit doesn't
  // alter the capsule itself.
  _slopeLimit = Mathf::Clamp(degrees, 0.0f, 180.0f);
}

void CharacterMover::CheckSize(LoadProblems& problems) const {
  RequirePositive(problems, "radius", _radius);
  RequirePositive(problems, "height", _height);
}

void CharacterMover::Describe(FieldVisitor& visitor) {
  CollisionShape::Describe(visitor);
  visitor.Field("radius", _radius, {.description = "radius of the upright capsule", .unit = "units"});
  visitor.Field("height", _height, {.description = "full height of the capsule", .unit = "units"});
  visitor.Field("stepOffset", _stepOffset,
                {.description = "highest step it climbs", .unit = "units", .min = 0});
  visitor.Field("slopeLimit", _slopeLimit,
                {.description = "steepest slope it walks up", .unit = "degrees", .min = 0, .max = 180});
  visitor.Field("skinWidth", _skinWidth,
                {.description = "gap it keeps from what it touches", .unit = "units", .min = 0});
  visitor.Field("minMoveDistance", _minMoveDistance,
                {.description = "shorter moves are skipped", .unit = "units", .min = 0});
  visitor.Field("detectCollisions", _detectCollisions, {.description = "collide with the world at all"});
}

}  // namespace Platform
