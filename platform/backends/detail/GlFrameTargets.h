#pragma once
// The frame buffers a frame is drawn into: a draw target (multisampled when samples > 1) and, when
// multisampled, a single-sampled target it is resolved into, which presents and screenshots read.
// Below full render scale a third, single-sampled target of the window's size takes the scene
// scaled up, and the screen's text and menu are drawn into it at full resolution.

#include "platform/backends/detail/GlFunctions.h"
#include "platform/render/RenderDevice.h"

namespace Platform::detail {

struct GlFrameTargets {
  int width = 0, height = 0;  // pixels drawn, after the render scale
  GLuint drawFramebuffer = 0, drawColor = 0, drawDepth = 0;
  GLuint resolveFramebuffer = 0, resolveColor = 0;  // 0 when frames are drawn straight into the read target
  int fullWidth = 0, fullHeight = 0;                // the window's pixels
  GLuint fullFramebuffer = 0, fullColor = 0;        // 0 at full render scale

  /// The frame buffer that holds the scene once drawn (and resolved).
  GLuint SceneTarget() const { return resolveFramebuffer != 0 ? resolveFramebuffer : drawFramebuffer; }
  /// The frame buffer that holds the finished frame.
  GLuint ReadTarget() const { return fullFramebuffer != 0 ? fullFramebuffer : SceneTarget(); }
  int ReadWidth() const { return fullFramebuffer != 0 ? fullWidth : width; }
  int ReadHeight() const { return fullFramebuffer != 0 ? fullHeight : height; }
  /// Makes the targets anew: the scene drawn at newWidth × newHeight with the sampling, the finished
  /// frame at windowWidth × windowHeight. False, after logging, when incomplete.
  bool Resize(const GlFunctions& gl, int newWidth, int newHeight, int samples, int windowWidth,
              int windowHeight);
  /// Below full scale: resolves the scene, scales it up into the full-size target and binds that
  /// for drawing at the window's size. Nothing at full scale.
  void ScaleUpScene(const GlFunctions& gl) const;
  void Delete(const GlFunctions& gl);
  /// Resolves a multisampled frame into the read target; nothing when drawing single-sampled.
  void Resolve(const GlFunctions& gl) const;
  /// Copies the finished frame into the window's frame buffer of the given size, filtered when the
  /// sizes differ (a resize the next frame has not caught up with).
  void Present(const GlFunctions& gl, int windowWidth, int windowHeight) const;
  /// The finished frame as top-down RGBA rows.
  void Read(const GlFunctions& gl, FrameCapture& out) const;
};

}  // namespace Platform::detail
