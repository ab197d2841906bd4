/*
 * Asks SDL for the address of each listed OpenGL function, in list order, and stops at the first
 * null.
 */
#include "platform/backends/detail/GlFunctions.h"

#include <SDL2/SDL_video.h>

namespace Platform::detail {

const char* LoadGlFunctions(GlFunctions& gl) {
#define ZV_GL_LOAD(name, type)                                         \
  gl.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  if (gl.name == nullptr) return "gl" #name;
  ZV_GL_FUNCTIONS(ZV_GL_LOAD)
#undef ZV_GL_LOAD
  return nullptr;
}

}  // namespace Platform::detail
