#pragma once
// RenderSystem: the engine's render subsystem. Every frame (the frame's render step) it draws what
// the loaded scenes hold through the main camera: every active mesh renderer with its material
// (instanced by mesh kind), trails, world text labels, floating texts and particles of the
// feedback system, then the user interface's canvases; and presents the frame. It owns no window:
// the app opens, pumps and closes its window and hands this subsystem the device that draws into it.
//
//   Headless:  engine.AddSubsystem(std::make_unique<RenderSystem>());          // null device
//   Windowed:  engine.AddSubsystem(std::make_unique<RenderSystem>(GlRenderDevice::Create(window)));
//
// Materials: "_BaseColor" gives the colour; the shader name picks the drawing: "lit" (default),
// "unlit", or "bar" (a quad drawn as a bar filled to "_FillValue" with a trailing "_BufferValue"
// marker, in "_BaseColor" over "_BufferColor" over "_BackColor").

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/CameraView.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderQueue.h"
#include "platform/scene/Subsystem.h"

namespace Platform {

class Camera;
class Engine;
class MeshRenderer;
class TextLabel;
class TrailRenderer;

class RenderSystem : public Subsystem {
 public:
  /// Headless: draws into a null device of the given screen size.
  explicit RenderSystem(int width = 720, int height = 1280);
  /// Draws through the given device (nullptr: a null device of the default size). A device that
  /// presents to a window needs that window alive for as long as this subsystem.
  explicit RenderSystem(std::unique_ptr<RenderDevice> device);
  ~RenderSystem() override;

  void OnAttach(Engine& engine) override;
  void OnRender() override;

  RenderDevice& GetDevice() { return *_device; }
  bool IsHeadless() const { return _device->IsNull(); }
  /// Size of the frames drawn, pixels (a window's frames follow its drawable size).
  int Width() const;
  int Height() const;
  /// Sets the size of headless frames; a device with a window keeps following the window.
  void SetScreenSize(int width, int height);

  SceneLighting lighting;

  /// What the last frame cost the device (draw calls, instances).
  const RenderStats& Stats() const { return _device->Stats(); }
  /// CPU seconds of the last frame's collection and submission (not the GPU's work).
  double LastFrameSeconds() const { return _lastFrameSeconds; }
  /// The camera view of the last frame (the main camera's, or a default one when there is none).
  const CameraView& LastCameraView() const { return _view; }

  /// Writes the last frame drawn to a PNG file; false headless or on failure.
  bool SaveScreenshot(const std::string& path);

  /// Collects the frame into queue without drawing it (used by OnRender; open for tests and tools).
  void CollectFrame(RenderQueue& queue);
  /// The view of a camera component, or the default view for nullptr.
  static CameraView ViewOf(const Camera* camera);

 private:
  Engine* _engine = nullptr;
  std::unique_ptr<RenderDevice> _device;
  RenderQueue _queue;
  CameraView _view;
  double _lastFrameSeconds = 0.0;
  bool _warnedNoCamera = false;
  std::vector<MeshRenderer*> _renderers;  // reused every frame
  std::vector<TrailRenderer*> _trails;
  std::vector<TextLabel*> _labels;
};

}  // namespace Platform
