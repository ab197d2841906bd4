#include "platform/graphics/MeshRenderer.h"

#include <cmath>

#include "platform/render/RenderQueue.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Platform {

std::span<const EnumEntry> EnumEntries(MeshKind) {
  static constexpr EnumEntry entries[] = {{"Cube", 0}, {"Sphere", 1}, {"Quad", 2}};
  return entries;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  _shared = std::move(material);
  _instance.reset();
}

Material& MeshRenderer::GetMaterial() {
  if (!_instance) {
    _instance = _shared ? _shared->Clone(_shared->GetName() + " (Instance)") : std::make_shared<Material>();
    if (!_shared) _instance->SetMainColor(Color::White());
  }
  return *_instance;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
  _instance = std::move(material);
}

Bounds MeshRenderer::GetBounds() const {
  Vector3 half = mesh == MeshKind::Quad ? Vector3{0.5f, 0.5f, 0.0f} : Vector3{0.5f, 0.5f, 0.5f};
  const Transform& t = GetTransform();
  Matrix4x4 m = t.LocalToWorldMatrix();
  Vector3 center = m.MultiplyPoint(Vector3::Zero());
  // Extent of a rotated, scaled box: sum of the absolute axis contributions.
  Vector3 extent;
  for (int axis = 0; axis < 3; ++axis) {
    float h = axis == 0 ? half.x : axis == 1 ? half.y : half.z;
    Vector3 column{m(0, axis), m(1, axis), m(2, axis)};
    extent += Vector3{std::fabs(column.x), std::fabs(column.y), std::fabs(column.z)} * h;
  }
  return Bounds(center, extent * 2.0f);
}

void MeshRenderer::QueueItems(DrawContext& context) {
  if (!context.Sees(*this)) return;
  const Material* material = GetDrawnMaterial();
  const Matrix4x4 model = GetTransform().LocalToWorldMatrix();
  if (material == nullptr) {
    context.queue.AddMesh(mesh, model, Color::White());
    return;
  }
  context.queue.AddMesh(mesh, model, material->GetMainColor(),
                        material->GetShader() == "unlit" ? Shading::Unlit : Shading::Lit);
}

void MeshRenderer::Describe(FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("mesh", mesh);
  visitor.Field("material", _shared);
}

}  // namespace Platform
