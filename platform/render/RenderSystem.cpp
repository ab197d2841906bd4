#include "platform/render/RenderSystem.h"

#include <vector>

#include "platform/backends/NullRenderDevice.h"
#include "platform/feedback/FeedbackSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Log.h"
#include "platform/render/Screenshot.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

namespace Platform {
namespace {

// A bar drawn on a quad: the back, the trailing buffer, then the fill, each a little nearer.
void QueueBar(RenderQueue& queue, const Matrix4x4& model, const Material& material) {
  const Color back =
      material.HasColor("_BackColor") ? material.GetColor("_BackColor") : Color(0.08f, 0.09f, 0.12f, 0.8f);
  const Color buffer =
      material.HasColor("_BufferColor") ? material.GetColor("_BufferColor") : Color(1.0f, 0.95f, 0.85f, 0.9f);
  const Color fill = material.GetMainColor();
  auto part = [&](float amount, float nearer) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    return model * Matrix4x4::TRS({-(1.0f - amount) * 0.5f, 0.0f, -nearer}, Quaternion::Identity(),
                                  {amount, 1.0f, 1.0f});
  };
  queue.AddMesh(MeshKind::Quad, model, back, Shading::Unlit);
  if (material.HasFloat("_BufferValue")) {
    queue.AddMesh(MeshKind::Quad, part(material.GetFloat("_BufferValue"), 0.001f), buffer, Shading::Unlit);
  }
  queue.AddMesh(MeshKind::Quad, part(material.GetFloat("_FillValue"), 0.002f), fill, Shading::Unlit);
}

}  // namespace

RenderSystem::RenderSystem(int width, int height)
    : _device(std::make_unique<NullRenderDevice>(width, height)) {}

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : _device(std::move(device)) {
  if (!_device) _device = std::make_unique<NullRenderDevice>();
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::OnAttach(Engine& engine) {
  _engine = &engine;
}

int RenderSystem::Width() const {
  return std::max(1, _device->GetSurfaceSize().width);
}
int RenderSystem::Height() const {
  return std::max(1, _device->GetSurfaceSize().height);
}

void RenderSystem::SetScreenSize(int width, int height) {
  if (auto* null = dynamic_cast<NullRenderDevice*>(_device.get())) null->SetSurfaceSize(width, height);
}

CameraView RenderSystem::ViewOf(const Camera* camera) {
  CameraView view;
  if (camera == nullptr) return view;
  const Transform& t = camera->GetTransform();
  view.position = t.GetPosition();
  view.rotation = t.GetRotation();
  view.fieldOfView = camera->fieldOfView;
  view.nearClip = camera->nearClip;
  view.farClip = camera->farClip;
  view.orthographic = camera->IsOrthographic();
  view.orthographicSize = camera->orthographicSize;
  // A faint lift towards the top gives the flat background colour some depth.
  view.backgroundBottom = camera->backgroundColor;
  view.backgroundTop = Color::Lerp(camera->backgroundColor, Color::White(), 0.07f);
  view.backgroundTop.a = camera->backgroundColor.a;
  return view;
}

void RenderSystem::CollectFrame(RenderQueue& queue) {
  queue.Clear();
  if (_engine == nullptr) return;
  const Camera* camera = Camera::Main();
  if (camera == nullptr && !_warnedNoCamera) {
    Log::Warning("[Render] No camera in the scene: drawing through a default view");
    _warnedNoCamera = true;
  }
  _view = ViewOf(camera);
  const std::uint32_t mask = camera != nullptr ? camera->cullingMask : 0xFFFFFFFFu;
  auto visible = [mask](const Component& c) {
    const int layer = c.GetSceneObject().GetLayer();
    return c.IsActiveAndEnabled() && (layer < 0 || layer > 31 || (mask & (1u << layer)) != 0);
  };

  _engine->FindObjectsOfType<MeshRenderer>(_renderers);
  for (const MeshRenderer* r : _renderers) {
    if (!visible(*r)) continue;
    const Material* material = r->GetDrawnMaterial();
    const Matrix4x4 model = r->GetTransform().LocalToWorldMatrix();
    if (material == nullptr) {
      queue.AddMesh(r->mesh, model, Color::White());
    } else if (material->GetShader() == "bar") {
      QueueBar(queue, model, *material);
    } else {
      queue.AddMesh(r->mesh, model, material->GetMainColor(),
                    material->GetShader() == "unlit" ? Shading::Unlit : Shading::Lit);
    }
  }

  _engine->FindObjectsOfType<TrailRenderer>(_trails);
  for (TrailRenderer* trail : _trails) {
    if (visible(*trail)) trail->QueueDraw(queue);
  }

  _engine->FindObjectsOfType<TextLabel>(_labels);
  for (TextLabel* label : _labels) {
    if (visible(*label) && !label->IsOnCanvas()) label->QueueWorld(queue);
  }

  if (const FeedbackSystem* feedback = _engine->GetSubsystem<FeedbackSystem>()) {
    TextStyle style;
    style.outline = 0.06f;
    for (const FloatingTextItem& text : feedback->FloatingTexts()) {
      style.size = text.size;
      style.color = text.color;
      queue.AddWorldText(text.text, text.position, style);
    }
    for (const ParticleItem& p : feedback->Particles()) {
      queue.AddWorldShape(p.position, {p.size, p.size}, p.color, p.size * 0.5f, p.size * 0.15f);
    }
  }

  if (UiSystem* ui = _engine->GetSubsystem<UiSystem>()) ui->QueueCanvases(queue, *_device);
}

void RenderSystem::OnRender() {
  const auto start = std::chrono::steady_clock::now();
  CollectFrame(_queue);
  _queue.RenderFrame(*_device, _view, lighting, Width(), Height());
  _lastFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  return Platform::SaveScreenshot(*_device, path);
}

}  // namespace Platform
