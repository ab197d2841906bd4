/*
 * Breaks outlines into line segments and hands each to one sink shared by the whole program. With
 * no sink installed, the drawing functions return before computing any points.
 */
#include "tools/helpers/KVDebug.h"

#include <cmath>
#include <utility>

#include "platform/math/Mathf.h"

namespace Korvane::Tools::KVDebug {

namespace {
LineSink& Sink() {
  // Created empty on first use, so it is ready even if called during static initialisation.
  static LineSink sink;
  return sink;
}
}  // namespace

LineSink SetLineSink(LineSink sink) {
  return std::exchange(Sink(), std::move(sink));
}

void DrawGizmoRectangle(Platform::Vector2 center, Platform::Vector2 size, Platform::Color color) {
  const LineSink& sink = Sink();
  if (!sink) return;
  // Centre (1, 2) and size (4, 2) give half (2, 1), so topLeft is (-1, 3) and bottomRight (3, 1).
  const Platform::Vector2 half{size.x / 2.0f, size.y / 2.0f};
  const Platform::Vector3 topLeft{center.x - half.x, center.y + half.y, 0.0f};
  const Platform::Vector3 topRight{center.x + half.x, center.y + half.y, 0.0f};
  const Platform::Vector3 bottomRight{center.x + half.x, center.y - half.y, 0.0f};
  const Platform::Vector3 bottomLeft{center.x - half.x, center.y - half.y, 0.0f};
  sink(topLeft, topRight, color);
  sink(topRight, bottomRight, color);
  sink(bottomRight, bottomLeft, color);
  sink(bottomLeft, topLeft, color);
}

void DrawGizmoCircle(Platform::Vector3 center, float radius, Platform::Color color) {
  const LineSink& sink = Sink();
  if (!sink) return;
  constexpr int segments = 32;
  auto point = [&](int i) {
    const float angle = 2.0f * Platform::Mathf::Pi * static_cast<float>(i) / segments;
    return Platform::Vector3{center.x + std::cos(angle) * radius, center.y + std::sin(angle) * radius,
                             center.z};
  };
  // The last segment ends at point 32, a full turn, which closes the outline.
  for (int i = 0; i < segments; ++i) sink(point(i), point(i + 1), color);
}

}  // namespace Korvane::Tools::KVDebug
