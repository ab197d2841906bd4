/*
 * Records points late in the frame, drops them by age, and at draw time turns the rest into a
 * ribbon styled by each point's age. Recording and drawing read the same game clock, so a trail
 * stops fading while that clock stands still.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/render/RenderQueue.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace Platform {

void TrailRenderer::OnLateFrame() {
  const double now = Time::GameTime();
  // Runs before the emitting check, so a trail that no longer emits still runs out.
  std::erase_if(_points, [&](const Point& p) { return now - p.born > time; });
  if (!emitting) return;
  const Vector3 position = GetTransform().GetPosition();
  // Measured from the last recorded point, so slow steps add up: at 0.02 a frame and a spacing of
  // 0.05, every third frame records.
  if (_points.empty() || Vector3::Distance(_points.back().position, position) >= minVertexDistance) {
    _points.push_back({position, now});
  }
}

void TrailRenderer::QueueDraw(RenderQueue& queue) {
  // Also keeps a zero time out of the division below.
  if (_points.empty() || time <= 0.0f) return;
  const double now = Time::GameTime();
  _positions.clear();
  _widths.clear();
  _colors.clear();
  auto add = [&](Vector3 p, double born) {
    // 0 at the head, 1 where a point expires.
    const float t = std::clamp(static_cast<float>((now - born) / time), 0.0f, 1.0f);
    _positions.push_back(p);
    // With the defaults, a point 0.175 seconds old has t = 0.5 and width 0.225.
    _widths.push_back(startWidth + (endWidth - startWidth) * t);
    _colors.push_back(Color::Lerp(startColor, endColor, t));
  };
  for (const Point& p : _points) add(p.position, p.born);
  // The head follows the object between recorded points, while it emits.
  if (emitting && Vector3::Distance(_points.back().position, GetTransform().GetPosition()) > 1e-4f) {
    // Born now, so t is 0 and the head gets the full start width and colour.
    add(GetTransform().GetPosition(), now);
  }
  // Oldest first: the head is last, so its segment is drawn over the tail.
  queue.AddWorldRibbon(_positions.data(), _widths.data(), _colors.data(), _positions.size());
}

void TrailRenderer::QueueItems(DrawContext& context) {
  if (context.Sees(*this)) QueueDraw(context.queue);
}

void TrailRenderer::Describe(FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("emitting", emitting);
  visitor.Field("time", time);
  visitor.Field("startWidth", startWidth);
  visitor.Field("endWidth", endWidth);
  visitor.Field("startColor", startColor);
  visitor.Field("endColor", endColor);
  visitor.Field("minVertexDistance", minVertexDistance);
}

}  // namespace Platform
