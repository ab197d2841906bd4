/*
 * Builds the cube, spheres and quad as indexed triangles, one unit across and centred on the
 * origin, and hands out shared copies. Indices are 16 bits wide, so a mesh can have at most 65536
 * vertices.
 */
#include "platform/backends/detail/Meshes.h"

#include <cmath>
#include <numbers>

namespace Platform::detail {
namespace {

MeshData MakeCube() {
  MeshData mesh;
  // Each face: normal and the two in-plane axes u, v with u x v = normal, so (u, v) runs
  // counter-clockwise seen from outside.
  struct Face {
    float n[3], u[3], v[3];
  };
  const Face faces[6] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const Face& f : faces) {
    const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    for (const auto& c : corners) {
      MeshVertex v{};
      for (int k = 0; k < 3; ++k) {
        // On the +x face, corner (-1, -1) gives (0.5, -0.5, -0.5). Corners are not shared between
        // faces, as each face needs its own normal: 24 vertices in all.
        v.position[k] = 0.5f * (f.n[k] + c[0] * f.u[k] + c[1] * f.v[k]);
        v.normal[k] = f.n[k];
      }
      mesh.vertices.push_back(v);
    }
    for (std::uint16_t i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
  }
  return mesh;
}

MeshData MakeSphere(int slices, int stacks) {
  MeshData mesh;
  const float pi = std::numbers::pi_v<float>;
  for (int i = 0; i <= stacks; ++i) {
    const float phi = pi * static_cast<float>(i) / static_cast<float>(stacks);  // from the south pole
    const float y = -std::cos(phi);
    const float r = std::sin(phi);
    // The last column repeats the first at a full turn, so the triangles need no wrap-around: 24
    // slices make rows of 25 vertices.
    for (int j = 0; j <= slices; ++j) {
      const float theta = 2.0f * pi * static_cast<float>(j) / static_cast<float>(slices);
      MeshVertex v{};
      v.normal[0] = r * std::cos(theta);
      v.normal[1] = y;
      // The minus sign makes a, b, d below run counter-clockwise seen from outside.
      v.normal[2] = -r * std::sin(theta);
      for (int k = 0; k < 3; ++k) v.position[k] = 0.5f * v.normal[k];
      mesh.vertices.push_back(v);
    }
  }
  const int row = slices + 1;
  for (int i = 0; i < stacks; ++i) {
    for (int j = 0; j < slices; ++j) {
      const auto a = static_cast<std::uint16_t>(i * row + j);
      const auto b = static_cast<std::uint16_t>(a + 1);
      const auto c = static_cast<std::uint16_t>(a + row);
      const auto d = static_cast<std::uint16_t>(c + 1);
      // At a pole the whole row shares one point, so one triangle of each cell would have no area
      // and is left out.
      if (i != 0) mesh.indices.insert(mesh.indices.end(), {a, b, d});
      if (i != stacks - 1) mesh.indices.insert(mesh.indices.end(), {a, d, c});
    }
  }
  return mesh;
}

MeshData MakeQuad() {
  // Faces -z, towards a camera that looks along +z.
  MeshData mesh;
  const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (const auto& c : corners) mesh.vertices.push_back({{c[0], c[1], 0.0f}, {0.0f, 0.0f, -1.0f}});
  // The corners run counter-clockwise seen from +z, so the order is reversed for the side that
  // faces -z.
  mesh.indices = {0, 2, 1, 0, 3, 2};
  return mesh;
}

}  // namespace

const MeshData& BuiltInMesh(MeshKind kind) {
  // The first call builds all four meshes, whichever kind is asked for; the references stay valid
  // until the program ends.
  static const MeshData cube = MakeCube();
  static const MeshData sphere = MakeSphere(24, 14);
  static const MeshData quad = MakeQuad();
  // Half the slices and stacks: seen at a few pixels across, it reads as round as the full one.
  static const MeshData sphereLow = MakeSphere(12, 7);
  switch (kind) {
    case MeshKind::Cube:
      return cube;
    case MeshKind::Sphere:
      return sphere;
    case MeshKind::Quad:
      return quad;
    case MeshKind::SphereLow:
      return sphereLow;
  }
  return cube;
}

}  // namespace Platform::detail
