/*
 * Holds a box's size and reports a change to the base shape only when the value really differs.
 */
#include "platform/physics/BoxShape.h"

#include "platform/data/LoadProblems.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

void BoxShape::SetSize(Vector3 size) {
  // Setting the same size again, even every frame, causes no geometry notice.
  if (size == _size) return;
  _size = size;
  NoteGeometryChanged();
}

void BoxShape::Describe(FieldVisitor& visitor) {
  CollisionShape::Describe(visitor);
  visitor.Field("size", _size, {.description = "full size of the box along its local axes", .unit = "units"});
}

// Each axis is checked separately, so a problem names the exact component.
void BoxShape::CheckSize(LoadProblems& problems) const {
  RequirePositive(problems, "size[0]", _size.x);
  RequirePositive(problems, "size[1]", _size.y);
  RequirePositive(problems, "size[2]", _size.z);
}

}  // namespace Platform
