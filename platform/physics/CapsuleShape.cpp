#include "platform/physics/CapsuleShape.h"

#include "platform/data/LoadProblems.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

void CapsuleShape::SetRadius(float radius) {
  if (radius == _radius) return;
  _radius = radius;
  NoteGeometryChanged();
}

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
  static constexpr EnumEntry axes[] = {{"X", 0}, {"Y", 1}, {"Z", 2}};
  CollisionShape::Describe(visitor);
  visitor.Field("radius", _radius);
  visitor.Field("height", _height);
  visitor.Enum("direction", _direction, axes);
}

void CapsuleShape::CheckSize(LoadProblems& problems) const {
  RequirePositive(problems, "radius", _radius);
  RequirePositive(problems, "height", _height);
}

}  // namespace Platform
