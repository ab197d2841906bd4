#pragma once
// UiRect: the rectangle of a user-interface element, placed relative to its parent's rectangle by
// anchors (fractions of the parent), a pivot (a fraction of itself), a position and a size delta,
// so elements keep to their edges or corners when the window is resized.
//
// Coordinates: canvas units inside the canvas; "screen" values are pixels with the origin at the
// bottom-left corner. For an overlay canvas the screen is the user interface's world space, so a
// position in pixels is also the element's world position.

#include "platform/math/Vector2.h"
#include "platform/render/RenderQueue.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

class Canvas;

class UiRect : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchors' reference point, canvas units.
  Vector2 anchoredPosition{0.0f, 0.0f};
  /// Size minus the anchors' span (equal to the size when both anchors coincide), canvas units.
  Vector2 sizeDelta{100.0f, 100.0f};

  /// The canvas this element belongs to (on this object or an ancestor), or nullptr.
  Canvas* GetCanvas() const;
  /// Rectangle in canvas units from the canvas' bottom-left corner.
  ScreenRect GetCanvasRect() const;
  /// Rectangle in screen pixels, the object's scale applied about the pivot.
  ScreenRect GetScreenRect() const;
  /// Size of the rectangle, canvas units.
  Vector2 GetSize() const;
  /// Sets the size, keeping the anchors (sizeDelta absorbs the change).
  void SetSize(Vector2 size);

  /// Screen position (pixels) of the pivot: the element's world position on an overlay canvas.
  Vector2 GetScreenPosition() const;
  /// Moves the element so that its pivot lands on a screen position.
  void SetScreenPosition(Vector2 pixels);

  /// True when the screen point lies inside the rectangle.
  bool ContainsScreenPoint(Vector2 pixels) const;
  /// A screen point in the rectangle's local coordinates (canvas units from the pivot).
  Vector2 ScreenPointToLocalPoint(Vector2 pixels) const;

  /// Fills every anchor to the parent's edges (stretch both ways, no margins).
  void Stretch();
  /// Anchors and pivot at the same fraction of the parent (e.g. {0.5, 0} for bottom centre).
  void AnchorAt(Vector2 anchorAndPivot, Vector2 position, Vector2 size);

  void Describe(FieldVisitor& visitor) override;

 private:
  // The parent rectangle in canvas units, and the canvas scale.
  ScreenRect ParentRect(const Canvas*& canvas) const;
};

}  // namespace Platform
