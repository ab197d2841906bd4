#pragma once
// MeshRenderer: draws a built-in mesh (cube, sphere, quad) of unit size with a material. This is the
// data side; the render subsystem reads it every frame.

#include <memory>

#include "platform/data/FieldVisitor.h"
#include "platform/graphics/Material.h"
#include "platform/math/Bounds.h"
#include "platform/scene/Component.h"
#include "platform/render/RenderDevice.h"

namespace Platform {

class MeshRenderer : public Component {
 public:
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

  void Describe(FieldVisitor& visitor) override;

 private:
  std::shared_ptr<Material> _shared;
  std::shared_ptr<Material> _instance;
};

/// Named entries of MeshKind for data files ("Cube", "Sphere", "Quad").
std::span<const EnumEntry> EnumEntries(MeshKind);

}  // namespace Platform
