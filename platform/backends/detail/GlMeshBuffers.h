#pragma once
// GPU buffers of the built-in meshes and of mesh batches: vertex arrays that draw a mesh's vertices
// once per instance (model matrix and colour per instance).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/backends/detail/GlFunctions.h"
#include "platform/render/MeshBatch.h"
#include "platform/render/RenderDevice.h"

namespace Platform::detail {

/// A built-in mesh with a streamed instance buffer for DrawMeshes.
struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLuint instanceBuffer = 0;
  GLsizei indexCount = 0;
  std::size_t instanceCapacity = 0;
};

/// The device's own copy of a mesh batch: its instances in a buffer of their own, updated in place.
struct GpuBatch {
  GLuint vao = 0;
  GLuint instanceBuffer = 0;
  std::size_t capacity = 0;
  std::uint64_t version = 0;  // the batch's version this copy holds
  bool loaded = false;
};

/// Uploads the geometry of a built-in mesh and sets up its vertex array.
void BuildMesh(const GlFunctions& gl, MeshKind kind, GpuMesh& mesh);
void DeleteMesh(const GlFunctions& gl, GpuMesh& mesh);
/// A vertex array drawing the mesh's vertices with the instances of the batch's own buffer.
void BuildBatch(const GlFunctions& gl, const GpuMesh& mesh, GpuBatch& batch);
void DeleteBatch(const GlFunctions& gl, GpuBatch& batch);
/// Brings the copy's buffer up to date: the changed slots only when it holds the batch's previous
/// state, else every instance. The copy's vertex array is bound; changedSlots is scratch space.
void UploadBatch(const GlFunctions& gl, const MeshBatch& batch, GpuBatch& copy,
                 std::vector<std::uint32_t>& changedSlots);

}  // namespace Platform::detail
