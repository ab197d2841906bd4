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
  if (GetWorld() == nullptr || !IsActiveAndEnabled()) return None;
  return static_cast<CollisionFlags>(detail::WorldAccess::MoveCharacter(*GetWorld(), *this, displacement));
}

void CharacterMover::SetDetectCollisions(bool on) {
  if (on == _detectCollisions) return;
  _detectCollisions = on;
  NoteGeometryChanged();
}

void CharacterMover::SetRadius(float radius) {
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
  _slopeLimit = Mathf::Clamp(degrees, 0.0f, 180.0f);
}

void CharacterMover::CheckSize(LoadProblems& problems) const {
  RequirePositive(problems, "radius", _radius);
  RequirePositive(problems, "height", _height);
}

void CharacterMover::Describe(FieldVisitor& visitor) {
  CollisionShape::Describe(visitor);
  visitor.Field("radius", _radius);
  visitor.Field("height", _height);
  visitor.Field("stepOffset", _stepOffset);
  visitor.Field("slopeLimit", _slopeLimit);
  visitor.Field("skinWidth", _skinWidth);
  visitor.Field("minMoveDistance", _minMoveDistance);
  visitor.Field("detectCollisions", _detectCollisions);
}

}  // namespace Platform
