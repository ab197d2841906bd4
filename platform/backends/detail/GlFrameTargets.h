#pragma once
// The frame buffers a frame is drawn into: a draw target (multisampled when samples > 1) and, when
// multisampled, a single-sampled target it is resolved into, which presents and screenshots read.

#include "platform/backends/detail/GlFunctions.h"
#include "platform/render/RenderDevice.h"

namespace Platform::detail {

struct GlFrameTargets {
  int width = 0, height = 0;  // pixels drawn, after the render scale
  GLuint drawFramebuffer = 0, drawColor = 0, drawDepth = 0;
  GLuint resolveFramebuffer = 0, resolveColor = 0;  // 0 when frames are drawn straight into the read target

  /// The frame buffer that holds the finished frame.
  GLuint ReadTarget() const { return resolveFramebuffer != 0 ? resolveFramebuffer : drawFramebuffer; }
  /// Makes the targets anew at the size and sampling; false, after logging, when incomplete.
  bool Resize(const GlFunctions& gl, int newWidth, int newHeight, int samples);
  void Delete(const GlFunctions& gl);
  /// Resolves a multisampled frame into the read target; nothing when drawing single-sampled.
  void Resolve(const GlFunctions& gl) const;
  /// Copies the finished frame into the window's frame buffer of the given size, filtered when the
  /// sizes differ (a resize the next frame has not caught up with, or a render scale below 1).
  void Present(const GlFunctions& gl, int windowWidth, int windowHeight) const;
  /// The finished frame as top-down RGBA rows.
  void Read(const GlFunctions& gl, FrameCapture& out) const;
};

}  // namespace Platform::detail
