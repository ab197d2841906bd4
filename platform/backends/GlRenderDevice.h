#pragma once
// The OpenGL 3.3 core backend: instanced meshes, batched sprites, drawing into a frame buffer object
// (multisampled when asked) that is resolved, presented to the window and read back for screenshots.

#include <memory>
#include <unordered_map>

#include "platform/render/RenderDevice.h"

namespace Platform {

class Window;
namespace detail {
struct GlFunctions;
}

struct GlDeviceSettings {
  int samples = 4;  ///< multisampling of the frame buffer; 1 turns it off (exact pixels for tests)
};

class GlRenderDevice final : public RenderDevice {
 public:
  /// Builds the backend on the window's current context. Null, after logging why, when an entry point
  /// is missing, a shader does not compile or the frame buffer cannot be made.
  static std::unique_ptr<GlRenderDevice> Create(Window& window, const GlDeviceSettings& settings = {});
  ~GlRenderDevice() override;

  bool IsNull() const override { return false; }
  std::string Describe() const override { return _description; }
  /// The window's drawable size, which follows its resizes.
  SurfaceSize GetSurfaceSize() const override;
  void BeginFrame(const FrameSetup& setup) override;
  void DrawMeshes(MeshKind mesh, Shading shading, std::span<const MeshInstance> instances,
                  bool translucent) override;
  /// Keeps a buffer per batch and uploads only the slots changed since it last drew that batch.
  void DrawMeshBatch(const MeshBatch& batch) override;
  void DrawSprites(SpriteSpace space, TextureId texture, std::span<const SpriteVertex> vertices) override;
  void EndFrame() override;
  TextureId CreateTexture(int width, int height, int channels, const std::uint8_t* pixels,
                          bool smooth) override;
  void DestroyTexture(TextureId texture) override;
  bool ReadFrame(FrameCapture& out) override;

  /// Multisampling (1: off, kept within what the driver offers) and the share of the window's pixels
  /// drawn each way (0.25..1; the present scales the frame up), from the next frame on.
  void SetQuality(int samples, float renderScale);
  /// Waits until the GPU has finished every command sent (for timing).
  void Finish();

 private:
  struct Impl;
  explicit GlRenderDevice(Window& window);
  bool Initialize(const GlDeviceSettings& settings);
  bool ResizeTargets(int width, int height, int windowWidth, int windowHeight);
  // Opaque spheres, drawn as camera-facing quads shaded as spheres (one draw call).
  void DrawSphereQuads(Shading shading, std::span<const MeshInstance> instances);

  Window& _window;
  std::unique_ptr<Impl> _impl;
  std::string _description;
};

}  // namespace Platform
