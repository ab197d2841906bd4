#pragma once
// Graphic: the base of user-interface elements that draw (images, text labels). It carries the
// colour, whether the element catches pointer events, and a tint that buttons set for their states
// (kept apart from the colour, so game code may change the colour freely).

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

class RenderQueue;
class RenderDevice;
class UiRect;

class Graphic : public Component {
 public:
  Color color = Color::White();
  /// Catches pointer events: the topmost such graphic under a pointer is what the pointer hits.
  bool raycastTarget = true;

  /// Multiplied with the colour when drawn; buttons set it for their pressed, hovered and disabled looks.
  void SetTint(Color tint) { _tint = tint; }
  Color GetTint() const { return _tint; }
  /// Colour drawn now: colour times tint.
  Color GetDrawColor() const { return color * _tint; }
  /// The rectangle on the same object, or nullptr.
  UiRect* GetRect() const;

  /// Queues this element's drawing on a canvas (screen pixels).
  virtual void QueueDraw(RenderQueue& queue, RenderDevice& device) = 0;

  void Describe(FieldVisitor& visitor) override;

 private:
  Color _tint = Color::White();
};

}  // namespace Platform
