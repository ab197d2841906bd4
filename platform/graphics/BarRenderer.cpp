#include "platform/graphics/BarRenderer.h"

#include <algorithm>

#include "platform/render/RenderQueue.h"
#include "platform/scene/Transform.h"

namespace Platform {

void BarRenderer::QueueItems(DrawContext& context) {
  if (!context.Sees(*this)) return;
  const Matrix4x4 model = GetTransform().LocalToWorldMatrix();
  // A part covers [-0.5, -0.5 + amount] of the quad; its small step towards the viewer (-z) keeps
  // the three layers apart in the depth test and in the translucent sort.
  auto part = [&](float amount, float nearer) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    return model * Matrix4x4::TRS({-(1.0f - amount) * 0.5f, 0.0f, -nearer}, Quaternion::Identity(),
                                  {amount, 1.0f, 1.0f});
  };
  context.queue.AddMesh(MeshKind::Quad, model, backColor, Shading::Unlit);
  context.queue.AddMesh(MeshKind::Quad, part(bufferValue, 0.001f), bufferColor, Shading::Unlit);
  context.queue.AddMesh(MeshKind::Quad, part(fillValue, 0.002f), fillColor, Shading::Unlit);
}

void BarRenderer::Describe(FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("fillValue", fillValue);
  visitor.Field("bufferValue", bufferValue);
  visitor.Field("fillColor", fillColor);
  visitor.Field("bufferColor", bufferColor);
  visitor.Field("backColor", backColor);
}

}  // namespace Platform
