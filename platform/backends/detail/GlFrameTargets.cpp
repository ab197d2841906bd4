/*
 * Builds and uses the chain of off-screen frame buffers between drawing a scene and showing or
 * capturing it. The scene goes into the draw target, Resolve averages its samples into a
 * single-sampled one, and ScaleUpScene stretches that to the window's size when the two sizes
 * differ. Present and Read then take whichever target is last in the chain. A stage that is not
 * needed keeps the name 0, and the other methods test for that to skip it.
 */
#include "platform/backends/detail/GlFrameTargets.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace Platform::detail {

bool GlFrameTargets::Resize(const GlFunctions& gl, int newWidth, int newHeight, int samples, int windowWidth,
                            int windowHeight) {
  // The old objects go first, since the Gen calls below overwrite their names and would leave them
  // impossible to delete.
  Delete(gl);
  width = newWidth;
  height = newHeight;
  fullWidth = windowWidth;
  fullHeight = windowHeight;
  // A request for 1 sample becomes 0, which gives ordinary single-sampled storage; 4 stays 4.
  const GLsizei drawSamples = samples > 1 ? samples : 0;

  gl.GenFramebuffers(1, &drawFramebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
  gl.GenRenderbuffers(1, &drawColor);
  gl.BindRenderbuffer(GL_RENDERBUFFER, drawColor);
  gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, drawSamples, GL_RGBA8, width, height);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor);
  gl.GenRenderbuffers(1, &drawDepth);
  gl.BindRenderbuffer(GL_RENDERBUFFER, drawDepth);
  gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, drawSamples, GL_DEPTH_COMPONENT24, width, height);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth);
  bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  // ReadPixels cannot read a multisampled frame buffer, so a multisampled scene needs this second
  // target, which holds colour only.
  if (ok && drawSamples > 0) {
    gl.GenFramebuffers(1, &resolveFramebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
    gl.GenRenderbuffers(1, &resolveColor);
    gl.BindRenderbuffer(GL_RENDERBUFFER, resolveColor);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, width, height);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  // A scene of 540x960 for a window of 720x1280 gets this extra target; at equal sizes it is left
  // out and the scene target is also the finished frame.
  if (ok && (width != fullWidth || height != fullHeight)) {
    gl.GenFramebuffers(1, &fullFramebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fullFramebuffer);
    gl.GenRenderbuffers(1, &fullColor);
    gl.BindRenderbuffer(GL_RENDERBUFFER, fullColor);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, fullWidth, fullHeight);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fullColor);
    ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok)
    Log::Error("[Render] The frame buffer of " + std::to_string(width) + "x" + std::to_string(height) +
               " is incomplete");
  // On failure the objects made so far keep their names, so the next Resize or Delete still frees
  // them.
  return ok;
}

void GlFrameTargets::Delete(const GlFunctions& gl) {
  if (drawFramebuffer != 0) gl.DeleteFramebuffers(1, &drawFramebuffer);
  if (resolveFramebuffer != 0) gl.DeleteFramebuffers(1, &resolveFramebuffer);
  if (fullFramebuffer != 0) gl.DeleteFramebuffers(1, &fullFramebuffer);
  GLuint buffers[] = {drawColor, drawDepth, resolveColor, fullColor};
  for (GLuint b : buffers) {
    if (b != 0) gl.DeleteRenderbuffers(1, &b);
  }
  drawFramebuffer = resolveFramebuffer = fullFramebuffer = drawColor = drawDepth = resolveColor = fullColor =
      0;
}

void GlFrameTargets::Resolve(const GlFunctions& gl) const {
  if (resolveFramebuffer == 0) return;
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
  // GL requires equal source and destination sizes when blitting from a multisampled buffer, so
  // resolving and scaling are two separate blits.
  gl.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlFrameTargets::ScaleUpScene(const GlFunctions& gl) const {
  if (fullFramebuffer == 0) return;
  // Without this the blit below would read a resolve target that does not yet hold this frame;
  // when single-sampled it returns at once.
  Resolve(gl);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, SceneTarget());
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fullFramebuffer);
  gl.BlitFramebuffer(0, 0, width, height, 0, 0, fullWidth, fullHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  gl.BindFramebuffer(GL_FRAMEBUFFER, fullFramebuffer);
  // The viewport still has the scene's size at this point, and later drawing would fill only part
  // of the larger target.
  gl.Viewport(0, 0, fullWidth, fullHeight);
}

void GlFrameTargets::Present(const GlFunctions& gl, int windowWidth, int windowHeight) const {
  const int w = ReadWidth(), h = ReadHeight();
  // Nothing is resolved here, so a multisampled frame at full scale must have gone through Resolve
  // first.
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, ReadTarget());
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl.BlitFramebuffer(0, 0, w, h, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                     windowWidth == w && windowHeight == h ? GL_NEAREST : GL_LINEAR);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlFrameTargets::Read(const GlFunctions& gl, FrameCapture& out) const {
  const int w = ReadWidth(), h = ReadHeight();
  out.width = w;
  out.height = h;
  // The cast makes the whole product std::size_t; 720 x 1280 x 4 comes to 3,686,400 bytes.
  out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, ReadTarget());
  gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom-up; captures run top-down like image files.
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> swap(row);
  // Rows swap in pairs from the outside in: with h = 5, rows 0 and 4 swap, then 1 and 3, and row 2
  // stays put.
  for (int y = 0; y < h / 2; ++y) {
    std::uint8_t* a = out.rgba.data() + y * row;
    std::uint8_t* b = out.rgba.data() + (h - 1 - y) * row;
    std::copy(a, a + row, swap.data());
    std::copy(b, b + row, a);
    std::copy(swap.data(), swap.data() + row, b);
  }
}

}  // namespace Platform::detail
