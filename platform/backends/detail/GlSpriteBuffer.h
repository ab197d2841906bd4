#pragma once
// The one vertex array sprites are drawn with: vertices streamed each draw, quad indices shared.

#include <cstddef>

#include "platform/backends/detail/GlFunctions.h"

namespace Platform::detail {

struct GlSpriteBuffer {
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  std::size_t quadCapacity = 0;

  void Build(const GlFunctions& gl);
  void Delete(const GlFunctions& gl);
  /// Grows the index buffer (0,1,2, 0,2,3 per quad) to hold at least `quads` quads; it never shrinks.
  void ReserveQuads(const GlFunctions& gl, std::size_t quads);
};

}  // namespace Platform::detail
