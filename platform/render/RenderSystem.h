#pragma once
// RenderSystem: the engine's render subsystem. Every frame (the frame's render step) it collects what
// the live drawables queue (platform/render/Drawable.h: mesh, trail and bar renderers, world text
// labels, the feedback system, the user interface; the main camera gives the view), draws the queue
// in a few batched calls and presents the frame. It knows the queue, not the drawable types, and
// owns no window: the app opens, pumps and closes its window and hands this subsystem the device
// that draws into it.
//
//   Headless:  engine.AddSubsystem(std::make_unique<RenderSystem>());          // null device
//   Windowed:  engine.AddSubsystem(std::make_unique<RenderSystem>(GlRenderDevice::Create(window)));

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/CameraView.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderQueue.h"
#include "platform/scene/Subsystem.h"

namespace Platform {

class Engine;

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

 private:
  Engine* _engine = nullptr;
  std::unique_ptr<RenderDevice> _device;
  RenderQueue _queue;
  CameraView _view;
  double _lastFrameSeconds = 0.0;
  bool _warnedNoCamera = false;
};

}  // namespace Platform
