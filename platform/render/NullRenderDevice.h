#pragma once
// The headless twin of the GL device: accepts everything, draws nothing, and counts the draw calls
// it was asked for, so headless runs and tests see what a frame would cost.

#include "platform/render/RenderDevice.h"

namespace Platform {

class NullRenderDevice final : public RenderDevice {
 public:
  /// A device whose frames would be width x height pixels (what SurfaceSize reports).
  explicit NullRenderDevice(int width = 720, int height = 1280);
  bool IsNull() const override { return true; }
  std::string Describe() const override { return "null"; }
  SurfaceSize GetSurfaceSize() const override { return _size; }
  void BeginFrame(const FrameSetup& setup) override;
  void DrawMeshes(MeshKind mesh, Shading shading, std::span<const MeshInstance> instances,
                  bool translucent) override;
  void DrawSprites(SpriteSpace space, TextureId texture, std::span<const SpriteVertex> vertices) override;
  void EndFrame() override {}
  TextureId CreateTexture(int width, int height, int channels, const std::uint8_t* pixels,
                          bool smooth) override;
  void DestroyTexture(TextureId texture) override {}
  bool ReadFrame(FrameCapture& out) override;

  /// Sets the size of the frames it stands for (at least 1 x 1).
  void SetSurfaceSize(int width, int height);

 private:
  SurfaceSize _size;
  TextureId _nextTexture = 1;
};

}  // namespace Platform
