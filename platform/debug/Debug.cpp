#include "platform/debug/Debug.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderQueue.h"
#include "platform/scene/Time.h"

namespace Platform {
namespace {

// Drawn lines are this many pixels wide, however far they are from the camera.
constexpr float LinePixels = 3.0f;  // the ribbon's soft edges leave a solid core of about two

// World units one pixel covers at a point, seen through the view on a frame `height` pixels high.
float WorldPerPixel(const CameraView& view, int height, Vector3 at) {
  const float pixels = static_cast<float>(std::max(1, height));
  if (view.orthographic) return 2.0f * view.orthographicSize / pixels;
  const float distance =
      std::max(view.nearClip, Vector3::Dot(at - view.position, view.rotation * Vector3{0, 0, 1}));
  return 2.0f * distance * std::tan(view.fieldOfView * 0.5f * Mathf::Deg2Rad) / pixels;
}

struct LineList {
  std::vector<DebugLine> lines;
  std::size_t nextSweep = 64;  // kept lines that trigger a sweep at the next DrawLine
  bool shown = false;
};

LineList& List() {
  static LineList list;
  return list;
}

// Live: drawn this frame, or before and still inside its duration. A frame count behind the line's
// means another engine's clock: its lines do not carry over.
bool IsLive(const DebugLine& line) {
  const std::int64_t frame = Time::FrameCount();
  if (line.drawnFrame > frame) return false;
  return line.drawnFrame == frame || Time::GameTime() < line.expiresAt - 1e-9;
}

void Sweep(LineList& list) {
  std::erase_if(list.lines, [](const DebugLine& line) { return !IsLive(line); });
  list.nextSweep = std::max<std::size_t>(64, list.lines.size() * 2);
}

// Draws the live lines when they are shown: each a two-point ribbon, so the lines share the frame's
// sprite batch instead of adding draw calls.
class LineDrawer final : public Drawable {
 public:
  LineDrawer() : Drawable(DrawOrder::Effects) {}
  void QueueItems(DrawContext& context) override {
    LineList& list = List();
    if (!list.shown || list.lines.empty()) return;
    const int height = context.device.GetSurfaceSize().height;
    for (const DebugLine& line : Debug::Lines()) {
      const float widths[2] = {LinePixels * WorldPerPixel(context.view, height, line.from),
                               LinePixels * WorldPerPixel(context.view, height, line.to)};
      const Vector3 points[2] = {line.from, line.to};
      const Color colors[2] = {line.color, line.color};
      context.queue.AddWorldRibbon(points, widths, colors, 2);
    }
  }
};

}  // namespace

void Debug::DrawLine(Vector3 from, Vector3 to, Color color, float seconds) {
  static LineDrawer drawer;  // listed with the drawables from the first line on
  LineList& list = List();
  if (list.lines.size() >= list.nextSweep) Sweep(list);
  list.lines.push_back({from, to, color, Time::GameTime() + std::max(0.0f, seconds), Time::FrameCount()});
}

void Debug::DrawRay(Vector3 origin, Vector3 direction, Color color, float seconds) {
  DrawLine(origin, origin + direction, color, seconds);
}

std::span<const DebugLine> Debug::Lines() {
  LineList& list = List();
  Sweep(list);
  return list.lines;
}

void Debug::ClearLines() {
  List().lines.clear();
}

void Debug::ShowLines(bool shown) {
  List().shown = shown;
}

bool Debug::AreLinesShown() {
  return List().shown;
}

}  // namespace Platform
