/*
 * Keeps a sphere's radius, noting a geometry change only when the value differs, and describes it
 * after the base fields.
 */
#include "platform/physics/SphereShape.h"

#include "platform/scene/FieldVisitor.h"

namespace Platform {

void SphereShape::SetRadius(float radius) {
  if (radius == _radius) return;
  _radius = radius;
  NoteGeometryChanged();
}

void SphereShape::Describe(FieldVisitor& visitor) {
  CollisionShape::Describe(visitor);
  visitor.Field("radius", _radius);
}

}  // namespace Platform
