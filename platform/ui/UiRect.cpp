/*
 * Works out where an element lies by resolving its parent's rectangle first: GetCanvasRect and
 * ParentRect call each other up the hierarchy until a canvas or a parent without a UiRect ends the
 * chain. Nothing is cached here, so a changed anchor or size shows in the next query, at the price
 * of a walk each time. Layout is done in canvas units; the screen methods multiply by the canvas
 * scale at the end.
 */
#include "platform/ui/UiRect.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace Platform {

Canvas* UiRect::GetCanvas() const {
  return GetComponentInParent<Canvas>(true);
}

ScreenRect UiRect::ParentRect(const Canvas*& canvas) const {
  canvas = GetCanvas();
  // The canvas object itself, or an element with no canvas, ends the recursion; without a canvas
  // the rectangle is empty.
  if (GetComponent<Canvas>() != nullptr || canvas == nullptr) {
    const Vector2 size = canvas != nullptr ? canvas->GetSize() : Vector2{0.0f, 0.0f};
    return {0.0f, 0.0f, size.x, size.y};
  }
  const Transform* parent = GetTransform().GetParent();
  if (parent != nullptr) {
    // Only the direct parent is asked. If it has no UiRect, the element is placed against the
    // whole canvas.
    if (const UiRect* rect = parent->GetSceneObject().GetComponent<UiRect>()) return rect->GetCanvasRect();
  }
  const Vector2 size = canvas->GetSize();
  return {0.0f, 0.0f, size.x, size.y};
}

ScreenRect UiRect::GetCanvasRect() const {
  const Canvas* canvas = nullptr;
  const ScreenRect parent = ParentRect(canvas);
  if (GetComponent<Canvas>() != nullptr) return parent;  // a canvas covers its whole screen
  const Vector2 origin{parent.x, parent.y};
  const Vector2 span{parent.width, parent.height};
  // In a parent of 800x600, anchors (0, 0) and (1, 0), pivot (0.5, 0), position (0, 10) and
  // sizeDelta (-40, 50) give size (760, 50), the pivot at (400, 10) and the rectangle {20, 10,
  // 760, 50}.
  const Vector2 aMin = origin + Vector2::Scale(anchorMin, span);
  const Vector2 aMax = origin + Vector2::Scale(anchorMax, span);
  const Vector2 size = (aMax - aMin) + sizeDelta;
  const Vector2 reference = aMin + Vector2::Scale(aMax - aMin, pivot);
  const Vector2 pivotAt = reference + anchoredPosition;
  return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

Vector2 UiRect::GetSize() const {
  const ScreenRect r = GetCanvasRect();
  return {r.width, r.height};
}

void UiRect::SetSize(Vector2 size) {
  // The pivot stays where it is, so the rectangle grows or shrinks around it.
  sizeDelta += size - GetSize();
}

ScreenRect UiRect::GetScreenRect() const {
  const Canvas* canvas = GetCanvas();
  const float scale = canvas != nullptr ? canvas->GetScale() : 1.0f;
  const ScreenRect r = GetCanvasRect();
  const Vector3 s = GetTransform().GetLossyScale();
  // The pivot is the fixed point of the scaling: {100, 100, 200, 50} with a centred pivot, object
  // scale 2 and canvas scale 1 becomes {0, 75, 400, 100}.
  const Vector2 pivotAt{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
  const float w = r.width * s.x, h = r.height * s.y;
  return {(pivotAt.x - pivot.x * w) * scale, (pivotAt.y - pivot.y * h) * scale, w * scale, h * scale};
}

Vector2 UiRect::GetScreenPosition() const {
  const Canvas* canvas = GetCanvas();
  const float scale = canvas != nullptr ? canvas->GetScale() : 1.0f;
  const ScreenRect r = GetCanvasRect();
  return Vector2{r.x + pivot.x * r.width, r.y + pivot.y * r.height} * scale;
}

void UiRect::SetScreenPosition(Vector2 pixels) {
  const Canvas* canvas = GetCanvas();
  const float scale = canvas != nullptr ? canvas->GetScale() : 1.0f;
  // Adds only the distance still to go, in canvas units: from 100 to 140 pixels at canvas scale 2
  // adds 20. The anchors stay untouched.
  anchoredPosition += pixels / scale - GetScreenPosition() / scale;
}

bool UiRect::ContainsScreenPoint(Vector2 pixels) const {
  return GetScreenRect().Contains(pixels);
}

Vector2 UiRect::ScreenPointToLocalPoint(Vector2 pixels) const {
  const Canvas* canvas = GetCanvas();
  const float scale = canvas != nullptr ? canvas->GetScale() : 1.0f;
  const Vector3 s = GetTransform().GetLossyScale();
  const Vector2 local = (pixels - GetScreenPosition()) / scale;
  // An axis scaled to 0 has no inverse, so it yields 0 instead of dividing by zero.
  return {s.x != 0.0f ? local.x / s.x : 0.0f, s.y != 0.0f ? local.y / s.y : 0.0f};
}

void UiRect::Stretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {0.0f, 0.0f};
  sizeDelta = {0.0f, 0.0f};
}

void UiRect::AnchorAt(Vector2 anchorAndPivot, Vector2 position, Vector2 size) {
  // With both anchors at one point their span is 0, so sizeDelta is the size itself. {1, 0} with
  // position {-10, 10} sits 10 units in from the bottom-right corner.
  anchorMin = anchorMax = pivot = anchorAndPivot;
  anchoredPosition = position;
  sizeDelta = size;
}

void UiRect::Describe(FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("anchorMin", anchorMin);
  visitor.Field("anchorMax", anchorMax);
  visitor.Field("pivot", pivot);
  visitor.Field("anchoredPosition", anchoredPosition);
  visitor.Field("sizeDelta", sizeDelta);
}

}  // namespace Platform
