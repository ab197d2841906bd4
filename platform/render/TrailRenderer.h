#pragma once
// TrailRenderer: a fading ribbon behind a moving object (the balls' boost trails). While emitting it
// records the object's position each frame it has moved far enough; every point lives `time`
// seconds of game time, the ribbon narrowing and fading from the object towards its tail. Switching
// emitting off lets the existing trail fade out.

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

class RenderQueue;

class TrailRenderer : public Component, public Drawable {
 public:
  TrailRenderer() : Drawable(DrawOrder::Trails, false) {}

  bool emitting = true;
  /// Seconds a point stays in the trail.
  float time = 0.35f;
  float startWidth = 0.45f;  ///< at the object, world units
  float endWidth = 0.0f;     ///< at the tail
  Color startColor{1.0f, 1.0f, 1.0f, 0.55f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  /// A new point is recorded once the object has moved this far from the last one.
  float minVertexDistance = 0.05f;

  /// Forgets every recorded point.
  void Clear() { _points.clear(); }
  std::size_t PointCount() const { return _points.size(); }
  /// Queues the ribbon (with the object's current position as its head).
  void QueueDraw(RenderQueue& queue);
  /// Queues the ribbon when the trail is seen.
  void QueueItems(DrawContext& context) override;

  void Describe(FieldVisitor& visitor) override;

 protected:
  // Listed for drawing only while active and enabled.
  void OnLiveChanged() override { SetListed(IsActiveAndEnabled()); }
  void OnLateFrame() override;
  void OnDisable() override { Clear(); }

 private:
  struct Point {
    Vector3 position;
    double born;
  };
  std::vector<Point> _points;  // oldest first
  std::vector<Vector3> _positions;
  std::vector<float> _widths;
  std::vector<Color> _colors;
};

}  // namespace Platform
