/*
 * Tallies draw calls, mesh instances and sprite quads without drawing; BeginFrame zeroes the
 * tallies, and texture ids come from a plain counter.
 */
#include "platform/render/NullRenderDevice.h"

#include <algorithm>

namespace Platform {

NullRenderDevice::NullRenderDevice(int width, int height) {
  SetSurfaceSize(width, height);
}

void NullRenderDevice::SetSurfaceSize(int width, int height) {
  _size = {std::max(1, width), std::max(1, height)};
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
  if (vertices.size() < 4) return;
  ++_stats.drawCalls;
  // Eight vertices count as 2 quads and 4 triangles; a trailing partial quad drops out in the
  // integer division.
  _stats.spriteQuads += static_cast<int>(vertices.size() / 4);
  _stats.triangles += static_cast<int>(vertices.size() / 4) * 2;
}

TextureId NullRenderDevice::CreateTexture(int, int, int, const std::uint8_t*, bool) {
  // Ids start at 1, because 0 stands for WhiteTexture.
  return _nextTexture++;
}

bool NullRenderDevice::ReadFrame(FrameCapture& out) {
  out = {};
  return false;
}

}  // namespace Platform
