#pragma once
// Geometry of the built-in meshes, generated on the CPU (positions and outward normals, indexed
// triangles wound counter-clockwise seen from outside).

#include <cstdint>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace Platform::detail {

struct MeshVertex {
  float position[3];
  float normal[3];
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

/// The geometry of a built-in mesh; built once, then shared.
const MeshData& BuiltInMesh(MeshKind kind);

}  // namespace Platform::detail
