/*
 * Applies, describes and checks the sphere's one size, a local radius, adding to the base shape's
 * own fields in Describe.
 */
#include "platform/physics/SphereShape.h"

#include "platform/data/LoadProblems.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

void SphereShape::SetRadius(float radius) {
  // Setting the radius it already has returns before the geometry notice.
  if (radius == _radius) return;
  _radius = radius;
  NoteGeometryChanged();
}

void SphereShape::Describe(FieldVisitor& visitor) {
  CollisionShape::Describe(visitor);
  visitor.Field(
      "radius", _radius,
      {.description = "radius (stretched by the object's largest scale axis)", .unit = "units", .min = 0});
}

void SphereShape::CheckSize(LoadProblems& problems) const {
  RequirePositive(problems, "radius", _radius);
}

}  // namespace Platform
