/*
 * Numbers devices from 1 upward, draws a kept batch by passing its instances to DrawMeshes, and
 * looks up single pixels of a captured frame.
 */
#include "platform/render/RenderDevice.h"

#include "platform/render/MeshBatch.h"

namespace Platform {

RenderDevice::RenderDevice() {
  static std::uint64_t next = 1;
  _serial = next++;
}

void RenderDevice::DrawMeshBatch(const MeshBatch& batch) {
  DrawMeshes(batch.GetMesh(), batch.GetShading(), batch.Instances(), false);
}

std::array<std::uint8_t, 4> FrameCapture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // In a frame 10 pixels wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

}  // namespace Platform
