/*
 * Describes the colour and raycast flag after the base component's fields, leaving the tint out.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/UiRect.h"

namespace Platform {

UiRect* Graphic::GetRect() const {
  return GetComponent<UiRect>();
}

void Graphic::Describe(FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("color", color);
  visitor.Field("raycastTarget", raycastTarget);
}

}  // namespace Platform
