/*
 * Ties a mesh renderer to its transform, its drawn material and the shared mesh batches. Going
 * live registers it with the transform and the batches, and ListenToDrawnMaterial then follows
 * whichever material is drawn. Later notices and setters end in Changed, which only marks the
 * renderer; the batches read DrawnColor and the world matrix when they next collect.
 */
#include "platform/graphics/MeshRenderer.h"

#include <cmath>

#include "platform/graphics/MeshBatches.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

std::span<const EnumEntry> EnumEntries(MeshKind) {
  static constexpr EnumEntry entries[] = {{"Cube", 0}, {"Sphere", 1}, {"Quad", 2}, {"SphereLow", 3}};
  return entries;
}

MeshRenderer::~MeshRenderer() {
  // Destroyed without being disabled first (its engine torn down around it): leave no entry behind.
  if (_entered) {
    GetTransform().RemoveListener(*this);
    MeshBatches::Get().Leave(*this);
  }
  if (_listened != nullptr) _listened->RemoveListener(*this);
}

void MeshRenderer::SetMesh(MeshKind mesh) {
  if (mesh == _mesh) return;
  _mesh = mesh;
  Changed();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  _shared = std::move(material);
  // Dropping the own material lets the new shared one be drawn, as an own one takes precedence.
  _instance.reset();
  ListenToDrawnMaterial();
}

Material& MeshRenderer::GetMaterial() {
  if (!_instance) {
    _instance = _shared ? _shared->Clone(_shared->GetName() + " (Instance)") : std::make_shared<Material>();
    if (!_shared) _instance->SetMainColor(Color::White());
    ListenToDrawnMaterial();
  }
  return *_instance;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
  _instance = std::move(material);
  ListenToDrawnMaterial();
}

void MeshRenderer::ListenToDrawnMaterial() {
  // A renderer that is not live listens to nothing, so this same call also unlinks it when it is
  // disabled.
  std::shared_ptr<Material> drawn = !_entered ? nullptr : _instance ? _instance : _shared;
  if (drawn != _listened) {
    if (_listened != nullptr) _listened->RemoveListener(*this);
    _listened = drawn;
    if (_listened != nullptr) _listened->AddListener(*this);
  }
  Changed();
}

Color MeshRenderer::DrawnColor(Shading& shading) const {
  const Material* material = GetDrawnMaterial();
  if (material == nullptr) {
    shading = Shading::Lit;
    return Color::White();
  }
  shading = material->GetShader() == "unlit" ? Shading::Unlit : Shading::Lit;
  return material->GetMainColor();
}

void MeshRenderer::Changed() {
  // Marking twice before a collection is harmless: MarkChanged returns early for a renderer
  // already waiting.
  if (_entered) MeshBatches::Get().MarkChanged(*this);
}

void MeshRenderer::OnLiveChanged() {
  const bool live = IsActiveAndEnabled();
  if (live == _entered) return;
  // Set before ListenToDrawnMaterial below, which reads it to choose between listening and letting
  // go.
  _entered = live;
  if (live) {
    GetTransform().AddListener(*this);
    MeshBatches::Get().Enter(*this);
  } else {
    GetTransform().RemoveListener(*this);
    MeshBatches::Get().Leave(*this);
  }
  ListenToDrawnMaterial();
}

Bounds MeshRenderer::GetBounds() const {
  Vector3 half = _mesh == MeshKind::Quad ? Vector3{0.5f, 0.5f, 0.0f} : Vector3{0.5f, 0.5f, 0.5f};
  const Transform& t = GetTransform();
  const Matrix4x4& m = t.LocalToWorldMatrix();
  Vector3 center = m.MultiplyPoint(Vector3::Zero());
  // Extent of a rotated, scaled box: sum of the absolute axis contributions.
  Vector3 extent;
  // Example: a cube scaled by 2 in x and turned 45 degrees about z has x column entries 1.41,
  // -0.71 and 0, so its x extent is (1.41 + 0.71) * 0.5 = 1.06 and the box is 2.12 wide.
  for (int axis = 0; axis < 3; ++axis) {
    float h = axis == 0 ? half.x : axis == 1 ? half.y : half.z;
    Vector3 column{m(0, axis), m(1, axis), m(2, axis)};
    extent += Vector3{std::fabs(column.x), std::fabs(column.y), std::fabs(column.z)} * h;
  }
  return Bounds(center, extent * 2.0f);
}

void MeshRenderer::Describe(FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("mesh", _mesh, {.description = "the built-in mesh of unit size: Cube, Sphere or Quad"});
  visitor.Field("material", _shared,
                {.description = "a material name (materials/<name>.json) or a material written in place"});
  // Fields written by a loader or a clone: draw what they say.
  ListenToDrawnMaterial();
}

}  // namespace Platform
