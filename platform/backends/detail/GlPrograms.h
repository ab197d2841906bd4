#pragma once
// Building the backend's shader programs: compile both stages, link, and log why when either fails.

#include "platform/backends/detail/GlFunctions.h"

namespace Platform::detail {

/// A linked program of the two sources, or 0 after logging the compiler's or linker's message
/// ("[Render] Shader <label> does not compile: ..."). The shader objects are released either way.
GLuint LinkProgram(const GlFunctions& gl, const char* vertexSource, const char* fragmentSource,
                   const char* label);

}  // namespace Platform::detail
