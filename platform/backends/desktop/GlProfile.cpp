/*
 * Asks SDL for an OpenGL 3.3 core context and supplies its display name and the GLSL version line
 * that matches it.
 */
#include "platform/backends/GlProfile.h"

#include <SDL2/SDL_video.h>

namespace Platform::detail {

void GlProfile::RequestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

const char* GlProfile::Name() {
  return "OpenGL 3.3 core";
}

const char* GlProfile::ShaderPrelude() {
  return "#version 330 core\n";
}

}  // namespace Platform::detail
