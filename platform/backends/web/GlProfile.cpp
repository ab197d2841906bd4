#include "platform/backends/GlProfile.h"

#include <SDL2/SDL_video.h>

namespace Platform::detail {

void GlProfile::RequestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

const char* GlProfile::Name() {
  return "OpenGL ES 3.0 (WebGL 2)";
}

const char* GlProfile::ShaderPrelude() {
  // High precision throughout: the text's distance field and the rounded corners need it, and
  // WebGL 2 guarantees it in fragment shaders.
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

}  // namespace Platform::detail
