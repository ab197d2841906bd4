/*
 * Each render step refills one queue from the live drawables, keeps the camera view they leave in
 * the context, then draws the queue through that view and times the whole. The device pointer is
 * never null after construction, as a null device fills in. Before an engine is attached, a frame
 * is still drawn from an empty queue.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/render/Drawable.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Engine.h"

namespace Platform {

RenderSystem::RenderSystem(int width, int height)
    : _device(std::make_unique<NullRenderDevice>(width, height)) {}

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : _device(std::move(device)) {
  if (!_device) _device = std::make_unique<NullRenderDevice>();
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::OnAttach(Engine& engine) {
  _engine = &engine;
}

// At least 1, so dividing by it stays defined when the surface reports 0.
int RenderSystem::Width() const {
  return std::max(1, _device->GetSurfaceSize().width);
}
int RenderSystem::Height() const {
  return std::max(1, _device->GetSurfaceSize().height);
}

void RenderSystem::SetScreenSize(int width, int height) {
  if (auto* null = dynamic_cast<NullRenderDevice*>(_device.get())) null->SetSurfaceSize(width, height);
}

void RenderSystem::CollectFrame(RenderQueue& queue) {
  queue.Clear();
  if (_engine == nullptr) return;
  DrawContext context{_engine, queue, *_device, CameraView{}, 0xFFFFFFFFu, false};
  Drawable::QueueAll(context);
  if (!context.viewSet && !_warnedNoCamera) {
    Log::Warning("[Render] No camera in the scene: drawing through a default view");
    _warnedNoCamera = true;
  }
  // The context ends with this call, while OnRender draws through _view afterwards.
  _view = context.view;
}

void RenderSystem::OnRender() {
  // A steady clock cannot step back, so the cost is never negative.
  const auto start = std::chrono::steady_clock::now();
  CollectFrame(_queue);
  _queue.RenderFrame(*_device, _view, lighting, Width(), Height());
  _lastFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  return Platform::SaveScreenshot(*_device, path);
}

}  // namespace Platform
