#pragma once
// Editor drawing aids. There is no editor in this build: lines go to a sink when one is installed
// (a debug overlay, a test), and nowhere otherwise.

#include <functional>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Korvane::Tools::KVDebug {

/// Receives every line drawn: from, to (world positions) and colour.
using LineSink = std::function<void(Platform::Vector3, Platform::Vector3, Platform::Color)>;

/// Installs the sink (an empty one stops drawing); returns the previous sink.
LineSink SetLineSink(LineSink sink);

/// Outline of the axis-aligned rectangle of this centre and size in the plane z = 0: top, right,
/// bottom, then left edge.
void DrawGizmoRectangle(Platform::Vector2 center, Platform::Vector2 size, Platform::Color color);

/// Outline of a circle in the x-y plane at the centre's z, as 32 segments.
void DrawGizmoCircle(Platform::Vector3 center, float radius, Platform::Color color);

}  // namespace Korvane::Tools::KVDebug
