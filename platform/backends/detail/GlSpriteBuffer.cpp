/*
 * Sets up the vertex layout for sprite quads and grows the index pattern that makes two triangles
 * of every four vertices. Build must come before ReserveQuads, which fills the index buffer Build
 * created.
 */
#include "platform/backends/detail/GlSpriteBuffer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace Platform::detail {

void GlSpriteBuffer::Build(const GlFunctions& gl) {
  gl.GenVertexArrays(1, &vao);
  gl.BindVertexArray(vao);
  gl.GenBuffers(1, &vertexBuffer);
  // VertexAttribPointer records the buffer bound at that moment, so this binding must precede the
  // attrib calls.
  gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
  auto attrib = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
    gl.EnableVertexAttribArray(index);
    gl.VertexAttribPointer(index, size, type, normalized, stride, reinterpret_cast<void*>(offset));
  };
  attrib(0, 3, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, position));
  attrib(1, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, uv));
  // Normalized: a colour byte of 255 reaches the shader as 1.0.
  attrib(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SpriteVertex, color));
  attrib(3, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, local));
  attrib(4, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, halfSize));
  attrib(5, 4, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, params));
  gl.GenBuffers(1, &indexBuffer);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  gl.BindVertexArray(0);
}

// Zeroing quadCapacity along with the names makes ReserveQuads fill the new index buffer after
// another Build.
void GlSpriteBuffer::Delete(const GlFunctions& gl) {
  GLuint buffers[] = {vertexBuffer, indexBuffer};
  gl.DeleteBuffers(2, buffers);
  gl.DeleteVertexArrays(1, &vao);
  *this = {};
}

void GlSpriteBuffer::ReserveQuads(const GlFunctions& gl, std::size_t quads) {
  if (quads <= quadCapacity) return;
  // Doubling from at least 1024 keeps uploads rare: 3000 quads give 4096, or 24576 indices.
  std::size_t capacity = std::max<std::size_t>(1024, quadCapacity);
  while (capacity < quads) capacity *= 2;
  std::vector<std::uint32_t> indices;
  indices.reserve(capacity * 6);
  for (std::uint32_t q = 0; q < capacity; ++q) {
    const std::uint32_t b = q * 4;
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  // The element buffer binding belongs to the bound vertex array, so binding this one first leaves
  // others untouched.
  gl.BindVertexArray(vao);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                indices.data(), GL_STATIC_DRAW);
  gl.BindVertexArray(0);
  quadCapacity = capacity;
}

}  // namespace Platform::detail
