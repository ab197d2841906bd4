/*
 * Holds the small shared parts of the render devices: serial numbers, pixel lookup in a captured
 * frame, and a device that draws nothing but counts what it was asked to draw.
 */
#include "platform/window/RenderDevice.h"

namespace Platform {

RenderDevice::RenderDevice() {
  // Counts from 1, so no device has serial 0.
  static std::uint64_t next = 1;
  _serial = next++;
}

std::array<std::uint8_t, 4> FrameCapture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Four bytes per pixel, row after row: at width 10, pixel (3, 2) starts at (2 * 10 + 3) * 4 =
  // 92.
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void NullRenderDevice::BeginFrame(const FrameSetup&) {
  _stats = {};
}

void NullRenderDevice::DrawMeshes(MeshKind, Shading, std::span<const MeshInstance> instances, bool) {
  if (instances.empty()) return;
  ++_stats.drawCalls;
  _stats.meshInstances += static_cast<int>(instances.size());
}

void NullRenderDevice::DrawSprites(SpriteSpace, TextureId, std::span<const SpriteVertex> vertices) {
  // Four vertices make a quad and leftovers are not counted: 10 vertices give 2 quads and 4
  // triangles.
  if (vertices.size() < 4) return;
  ++_stats.drawCalls;
  _stats.spriteQuads += static_cast<int>(vertices.size() / 4);
  _stats.triangles += static_cast<int>(vertices.size() / 4) * 2;
}

TextureId NullRenderDevice::CreateTexture(int, int, int, const std::uint8_t*, bool) {
  return _nextTexture++;
}

bool NullRenderDevice::ReadFrame(FrameCapture& out) {
  out = {};
  return false;
}

}  // namespace Platform
