#pragma once
// RenderSystem: the engine's render subsystem. Every frame (the frame's render step) it draws what
// the loaded scenes hold through the main camera: every active mesh renderer with its material
// (instanced by mesh kind), trails, world text labels, floating texts and particles of the
// feedback system, then the user interface's canvases; and presents the frame.
//
//   Headless:  engine.AddSubsystem(std::make_unique<RenderSystem>());          // null device
//   Windowed:  engine.AddSubsystem(RenderSystem::Open(windowSettings));         // falls back to null
//
// Materials: "_BaseColor" gives the colour; the shader name picks the drawing: "lit" (default),
// "unlit", or "bar" (a quad drawn as a bar filled to "_FillValue" with a trailing "_BufferValue"
// marker, in "_BaseColor" over "_BufferColor" over "_BackColor").

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/CameraView.h"
#include "platform/render/GlRenderDevice.h"
#include "platform/render/RenderQueue.h"
#include "platform/scene/Subsystem.h"
#include "platform/window/RenderDevice.h"
#include "platform/window/Window.h"

namespace Platform {

class Camera;
class Engine;
class MeshRenderer;
class TextLabel;
class TrailRenderer;
class UiSystem;

class RenderSystem : public Subsystem {
 public:
  /// Headless: draws into a null device of the given screen size.
  explicit RenderSystem(int width = 720, int height = 1280);
  /// Draws into a window through a device (the window may be offscreen).
  RenderSystem(std::unique_ptr<Window> window, std::unique_ptr<RenderDevice> device);
  /// Opens a window with a GL device; when that is not possible here it logs why and draws headless.
  static std::unique_ptr<RenderSystem> Open(const WindowSettings& window,
                                            const GlDeviceSettings& device = {});
  ~RenderSystem() override;

  void OnAttach(Engine& engine) override;
  /// Reads the window's events (when it pumps them) and hands the screen size to the user interface.
  void OnFrameBegin() override;
  void OnRender() override;
  void OnDetach() override;

  RenderDevice& GetDevice() { return *_device; }
  /// The window, or nullptr when headless.
  Window* GetWindow() const { return _window.get(); }
  bool IsHeadless() const { return _device->IsNull(); }
  /// Size of the frames drawn, pixels.
  int Width() const;
  int Height() const;
  /// Sets the size of headless frames (a window's frames follow its drawable size).
  void SetScreenSize(int width, int height);

  SceneLighting lighting;
  /// Whether OnFrameBegin reads the window's event queue (turn off when the app reads it itself).
  bool pumpWindowEvents = true;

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
  std::unique_ptr<Window> _window;
  std::unique_ptr<RenderDevice> _device;
  RenderQueue _queue;
  CameraView _view;
  int _width = 720;
  int _height = 1280;
  double _lastFrameSeconds = 0.0;
  bool _warnedNoCamera = false;
  std::vector<MeshRenderer*> _renderers;  // reused every frame
  std::vector<TrailRenderer*> _trails;
  std::vector<TextLabel*> _labels;
};

}  // namespace Platform
