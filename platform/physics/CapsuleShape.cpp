/*
 * Stores a capsule's radius, height and axis; each setter ignores an unchanged value and otherwise
 * stores the new one before notifying the base shape.
 */
#include "platform/physics/CapsuleShape.h"

#include "platform/data/LoadProblems.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

void CapsuleShape::SetRadius(float radius) {
  if (radius == _radius) return;
  _radius = radius;
  NoteGeometryChanged();
}

// The height is stored as given, without comparing it with the radius, so the order of SetRadius
// and SetHeight doesn't affect the stored values.
void CapsuleShape::SetHeight(float height) {
  if (height == _height) return;
  _height = height;
  NoteGeometryChanged();
}

void CapsuleShape::SetDirection(Axis axis) {
  if (axis == _direction) return;
  _direction = axis;
  NoteGeometryChanged();
}

void CapsuleShape::Describe(FieldVisitor& visitor) {
  // The numbers must match the values of Axis, since they tie each name to an enumerator.
  static constexpr EnumEntry axes[] = {{"X", 0}, {"Y", 1}, {"Z", 2}};
  CollisionShape::Describe(visitor);
  visitor.Field("radius", _radius, {.description = "radius of the capsule", .unit = "units"});
  visitor.Field("height", _height, {.description = "full height, end to end", .unit = "units"});
  visitor.Enum("direction", _direction, axes, {.description = "the local axis the capsule lies along"});
}

void CapsuleShape::CheckSize(LoadProblems& problems) const {
  RequirePositive(problems, "radius", _radius);
  RequirePositive(problems, "height", _height);
}

}  // namespace Platform
