/*
 * Puts mesh geometry and per-instance data into GL buffers and records their layout in vertex
 * arrays. BuildMesh uploads a built-in mesh once and gives it an instance buffer of its own, while
 * BuildBatch makes another vertex array over the same geometry with a separate instance buffer.
 * UploadBatch then keeps a batch's buffer in step with its MeshBatch, sending only the changed
 * slots where it can. Both kinds of vertex array use the same attribute numbers, so either can be
 * drawn with the same shaders.
 */
#include "platform/backends/detail/GlMeshBuffers.h"

#include <algorithm>
#include <span>

#include "platform/backends/detail/Meshes.h"

namespace Platform::detail {
namespace {

constexpr GLuint MeshPositionAttrib = 0;
constexpr GLuint MeshNormalAttrib = 1;
constexpr GLuint MeshModelAttrib = 2;  // four columns: 2..5
// The matrix columns take locations 2, 3, 4 and 5, so colour starts at 6; shaders must use these
// same numbers.
constexpr GLuint MeshColorAttrib = 6;

// Points the bound vertex array's position and normal at the mesh's vertex buffer.
void BindVertexAttributes(const GlFunctions& gl, GLuint vertexBuffer) {
  // VertexAttribPointer stores whichever buffer is bound to GL_ARRAY_BUFFER at the time of the
  // call, so this bind has to come first.
  gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  gl.EnableVertexAttribArray(MeshPositionAttrib);
  gl.VertexAttribPointer(MeshPositionAttrib, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                         reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  gl.EnableVertexAttribArray(MeshNormalAttrib);
  gl.VertexAttribPointer(MeshNormalAttrib, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                         reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
}

// Points the bound vertex array's instance attributes (model matrix, colour) at a buffer.
void BindInstanceAttributes(const GlFunctions& gl, GLuint buffer) {
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
  for (GLuint column = 0; column < 4; ++column) {
    gl.EnableVertexAttribArray(MeshModelAttrib + column);
    // An attribute holds at most four floats, so the matrix is passed by column; column 2 starts 2
    // * 4 * 4 = 32 bytes into the model.
    gl.VertexAttribPointer(
        MeshModelAttrib + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
        reinterpret_cast<void*>(offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
    // A divisor of 1 moves on once per instance rather than once per vertex.
    gl.VertexAttribDivisor(MeshModelAttrib + column, 1);
  }
  gl.EnableVertexAttribArray(MeshColorAttrib);
  gl.VertexAttribPointer(MeshColorAttrib, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                         reinterpret_cast<void*>(offsetof(MeshInstance, color)));
  gl.VertexAttribDivisor(MeshColorAttrib, 1);
}

}  // namespace

void BuildMesh(const GlFunctions& gl, MeshKind kind, GpuMesh& mesh) {
  const MeshData& data = BuiltInMesh(kind);
  gl.GenVertexArrays(1, &mesh.vao);
  gl.BindVertexArray(mesh.vao);
  gl.GenBuffers(1, &mesh.vertexBuffer);
  gl.BindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                data.vertices.data(), GL_STATIC_DRAW);
  BindVertexAttributes(gl, mesh.vertexBuffer);
  gl.GenBuffers(1, &mesh.indexBuffer);
  // The index buffer binding is stored in the bound vertex array, so it must be made while
  // mesh.vao is bound.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                data.indices.data(), GL_STATIC_DRAW);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());

  // This buffer gets a name but no storage here; the attributes refer to the name, so storage can
  // be allocated later.
  gl.GenBuffers(1, &mesh.instanceBuffer);
  BindInstanceAttributes(gl, mesh.instanceBuffer);
  gl.BindVertexArray(0);
}

void DeleteMesh(const GlFunctions& gl, GpuMesh& mesh) {
  GLuint buffers[] = {mesh.vertexBuffer, mesh.indexBuffer, mesh.instanceBuffer};
  gl.DeleteBuffers(3, buffers);
  gl.DeleteVertexArrays(1, &mesh.vao);
  mesh = {};
}

// The batch borrows the mesh's vertex and index buffers, so the mesh must outlive it, and
// DeleteBatch frees only what the batch made.
void BuildBatch(const GlFunctions& gl, const GpuMesh& mesh, GpuBatch& batch) {
  gl.GenVertexArrays(1, &batch.vao);
  gl.BindVertexArray(batch.vao);
  BindVertexAttributes(gl, mesh.vertexBuffer);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  gl.GenBuffers(1, &batch.instanceBuffer);
  BindInstanceAttributes(gl, batch.instanceBuffer);
  gl.BindVertexArray(0);
}

void DeleteBatch(const GlFunctions& gl, GpuBatch& batch) {
  gl.DeleteBuffers(1, &batch.instanceBuffer);
  gl.DeleteVertexArrays(1, &batch.vao);
  batch = {};
}

void UploadBatch(const GlFunctions& gl, const MeshBatch& batch, GpuBatch& copy,
                 std::vector<std::uint32_t>& changedSlots) {
  const std::span<const MeshInstance> instances = batch.Instances();
  gl.BindBuffer(GL_ARRAY_BUFFER, copy.instanceBuffer);
  bool reload = !copy.loaded;
  if (instances.size() > copy.capacity) {
    // Capacity at least doubles, so steady growth reallocates rarely: 100 instances against a
    // capacity of 64 give 128, and the first allocation holds 64 or more.
    copy.capacity = std::max({instances.size(), copy.capacity * 2, std::size_t{64}});
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(copy.capacity * sizeof(MeshInstance)), nullptr,
                  GL_DYNAMIC_DRAW);
    // The new storage has undefined contents, so every instance must be sent again, not just the
    // changed ones.
    reload = true;
  }
  std::span<const std::uint32_t> slots;
  // A false result means the changes since the copied version cannot be listed, so everything is
  // sent.
  if (!reload && !batch.ChangedSince(copy.version, slots)) reload = true;
  if (reload) {
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data());
  } else if (!slots.empty()) {
    // Runs of neighbouring changed slots, one upload each.
    changedSlots.assign(slots.begin(), slots.end());
    std::sort(changedSlots.begin(), changedSlots.end());
    // A repeated slot would end a run early, because the loop below expects each number to be one
    // more than the last.
    changedSlots.erase(std::unique(changedSlots.begin(), changedSlots.end()), changedSlots.end());
    for (std::size_t i = 0; i < changedSlots.size();) {
      const std::uint32_t first = changedSlots[i];
      // The slots are sorted, so once one lies past the current instances all later ones do too.
      if (first >= instances.size()) break;
      std::uint32_t end = first + 1;
      while (++i < changedSlots.size() && changedSlots[i] == end && end < instances.size()) ++end;
      // Changed slots 3, 4, 5 and 9 become two uploads, one of three instances from 3 and one of a
      // single instance at 9.
      gl.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(MeshInstance)),
                       static_cast<GLsizeiptr>((end - first) * sizeof(MeshInstance)), &instances[first]);
    }
  }
  copy.version = batch.Version();
  copy.loaded = true;
}

}  // namespace Platform::detail
