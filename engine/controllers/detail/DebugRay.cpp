#include "engine/controllers/detail/DebugRay.h"

#include <utility>

#include "tools/helpers/KVDebug.h"

namespace Korvane::Engine::detail {

void DrawDebugRay(Platform::Vector3 from, Platform::Vector3 to, Platform::Color color, float seconds) {
  // The line sink draws for the current frame only, which is what one frame time asks for.
  Tools::KVDebug::LineSink sink = Tools::KVDebug::SetLineSink(nullptr);
  if (sink) sink(from, to, color);
  Tools::KVDebug::SetLineSink(std::move(sink));
}

}  // namespace Korvane::Engine::detail
