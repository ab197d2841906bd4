#pragma once
// MeshRenderer: draws a built-in mesh (cube, sphere, quad) of unit size with a material: lit by the
// frame's light, or flat in its colour when the material's shader is "unlit". While active and
// enabled it keeps one instance in the mesh batches (platform/graphics/MeshBatches.h), refreshed
// only when its transform, its material, its mesh or its object's layer changes; every renderer of
// a mesh kind, shading and layer shares one instanced draw.

#include <cstdint>
#include <memory>

#include "platform/graphics/Material.h"
#include "platform/math/Bounds.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Transform.h"

namespace Platform {

class MeshBatch;
class MeshBatches;

class MeshRenderer : public Component, private TransformListener, private MaterialListener {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = delete;
  MeshRenderer& operator=(const MeshRenderer&) = delete;
  ~MeshRenderer() override;

  /// Mesh drawn, centred on the object, 1 unit across before scaling.
  MeshKind GetMesh() const { return _mesh; }
  void SetMesh(MeshKind mesh);

  /// The material shared with other renderers (changing it changes them all).
  const std::shared_ptr<Material>& GetSharedMaterial() const { return _shared; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  /// This renderer's own material: a copy of the shared one made on first call, then kept.
  /// Never null: a renderer without a material gets a plain white one.
  Material& GetMaterial();
  /// Draws with material from now on, as this renderer's own (no copy is made).
  void SetMaterial(std::shared_ptr<Material> material);
  /// The material drawn now: the own one when there is one, else the shared one (may be null).
  const Material* GetDrawnMaterial() const { return _instance ? _instance.get() : _shared.get(); }
  /// The colour drawn (the material's main colour, white without one) and, in shading, how.
  Color DrawnColor(Shading& shading) const;

  /// World-space box around the mesh.
  Bounds GetBounds() const;

  void Describe(FieldVisitor& visitor) override;

 protected:
  void OnLiveChanged() override;

 private:
  friend class MeshBatches;
  void OnWorldMatrixStale(Transform&) override { Changed(); }
  void OnLayerChanged(Transform&) override { Changed(); }
  void OnMaterialChanged(Material&) override { Changed(); }
  // Tells the batches to refresh this renderer, when it is drawn at all.
  void Changed();
  // Listens to the material drawn now (and to no other).
  void ListenToDrawnMaterial();

  MeshKind _mesh = MeshKind::Cube;
  std::shared_ptr<Material> _shared;
  std::shared_ptr<Material> _instance;
  // Owned while listened to, so a material replaced or dropped elsewhere outlives the unlisten.
  std::shared_ptr<Material> _listened;
  bool _entered = false;
  // Kept by MeshBatches: where the instance lives, and the renderer's place in its lists.
  MeshBatch* _batch = nullptr;
  std::uint32_t _slot = 0;
  std::int32_t _translucentIndex = -1;
  std::int32_t _changedIndex = -1;
};

/// Named entries of MeshKind for data files ("Cube", "Sphere", "Quad", "SphereLow").
std::span<const EnumEntry> EnumEntries(MeshKind);

}  // namespace Platform
