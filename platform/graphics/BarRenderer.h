#pragma once
// BarRenderer: a filled bar on the object's XY plane, 1 x 1 unit before scaling (scale it to the
// bar's shape): the back in full, a trailing marker up to bufferValue, and the fill up to fillValue
// over it, all growing from the left edge and drawn flat in their colours. A health display sets the
// two values; the marker, left behind when the fill drops, shows the damage just taken.

#include "platform/math/Color.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

class BarRenderer : public Component, public Drawable {
 public:
  BarRenderer() : Drawable(DrawOrder::Scene, false) {}

  /// Filled fraction, 0..1 (values outside are clamped when drawn).
  float fillValue = 1.0f;
  /// Fraction the trailing marker reaches, 0..1; hidden under the fill where it is not above it.
  float bufferValue = 1.0f;
  Color fillColor{0.36f, 0.84f, 0.42f, 1.0f};
  Color bufferColor{1.0f, 0.95f, 0.85f, 0.9f};
  Color backColor{0.08f, 0.09f, 0.12f, 0.8f};

  /// Queues the back, the marker and the fill as three flat quads, each a little nearer the viewer.
  void QueueItems(DrawContext& context) override;
  void Describe(FieldVisitor& visitor) override;

 protected:
  // Listed for drawing only while active and enabled.
  void OnLiveChanged() override { SetListed(IsActiveAndEnabled()); }
};

}  // namespace Platform
