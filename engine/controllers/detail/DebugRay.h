#pragma once
// Draws a mover's ground ray as a debug line that lasts `seconds`.

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Korvane::Engine::detail {

void DrawDebugRay(Platform::Vector3 from, Platform::Vector3 to, Platform::Color color, float seconds);

}  // namespace Korvane::Engine::detail
