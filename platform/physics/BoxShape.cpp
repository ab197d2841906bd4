/*
 * Stores the box size and reports a geometry change only when the new size differs from the old.
 */
#include "platform/physics/BoxShape.h"

#include "platform/scene/FieldVisitor.h"

namespace Platform {

void BoxShape::SetSize(Vector3 size) {
  if (size == _size) return;
  _size = size;
  NoteGeometryChanged();
}

void BoxShape::Describe(FieldVisitor& visitor) {
  CollisionShape::Describe(visitor);
  visitor.Field("size", _size);
}

}  // namespace Platform
