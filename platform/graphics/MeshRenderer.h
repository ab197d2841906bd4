#pragma once
// MeshRenderer: draws a built-in mesh (cube, sphere, quad) of unit size with a material: lit by the
// frame's light, or flat in its colour when the material's shader is "unlit". It queues one mesh
// instance a frame (all renderers of a mesh kind share one instanced draw).

#include <memory>

#include "platform/graphics/Material.h"
#include "platform/math/Bounds.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

class MeshRenderer : public Component, public Drawable {
 public:
  MeshRenderer() : Drawable(DrawOrder::Scene) {}

  /// Mesh drawn, centred on the object, 1 unit across before scaling.
  MeshKind mesh = MeshKind::Cube;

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

  /// World-space box around the mesh.
  Bounds GetBounds() const;

  /// Queues the mesh with its material's colour (white without a material) when it is seen.
  void QueueItems(DrawContext& context) override;

  void Describe(FieldVisitor& visitor) override;

 private:
  std::shared_ptr<Material> _shared;
  std::shared_ptr<Material> _instance;
};

/// Named entries of MeshKind for data files ("Cube", "Sphere", "Quad").
std::span<const EnumEntry> EnumEntries(MeshKind);

}  // namespace Platform
