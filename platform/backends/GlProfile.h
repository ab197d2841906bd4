#pragma once
// The flavour of OpenGL the GL backend runs on, the one thing about GL that differs by platform:
// OpenGL 3.3 core on the desktop, OpenGL ES 3.0 in the browser (WebGL 2; SDL's EGL there offers
// no desktop profile). The build takes desktop/GlProfile.cpp or web/GlProfile.cpp.

namespace Platform::detail {

struct GlProfile {
  /// Asks SDL for this profile's context (before the context is made).
  static void RequestContext();
  /// For messages: "OpenGL 3.3 core".
  static const char* Name();
  /// Put before every shader source: the #version line (and default precisions where needed).
  /// The sources themselves are written in the GLSL both versions share.
  static const char* ShaderPrelude();
};

}  // namespace Platform::detail
