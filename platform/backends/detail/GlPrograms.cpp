/*
 * Turns a pair of GLSL sources into one GL program. LinkProgram sends each source through Compile,
 * where 0 stands for failure, and a failed build leaves no shader or program object behind.
 */
#include "platform/backends/detail/GlPrograms.h"

#include <string>

#include "platform/backends/GlProfile.h"
#include "platform/log/Log.h"

namespace Platform::detail {
namespace {

GLuint Compile(const GlFunctions& gl, GLenum type, const char* source, const char* label) {
  GLuint shader = gl.CreateShader(type);
  // GL joins the two strings in order, prelude first because #version must precede the rest of the
  // source; the null length array means both are null-terminated.
  const char* sources[] = {GlProfile::ShaderPrelude(), source};
  gl.ShaderSource(shader, 2, sources, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[2048] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error(std::string("[Render] Shader ") + label + " does not compile: " + log);
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint LinkProgram(const GlFunctions& gl, const char* vertexSource, const char* fragmentSource,
                   const char* label) {
  GLuint vs = Compile(gl, GL_VERTEX_SHADER, vertexSource, label);
  GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, fragmentSource, label);
  // Both stages are compiled before this check, so one call can log errors from each.
  if (vs == 0 || fs == 0) {
    if (vs != 0) gl.DeleteShader(vs);
    if (fs != 0) gl.DeleteShader(fs);
    return 0;
  }
  GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vs);
  gl.AttachShader(program, fs);
  gl.LinkProgram(program);
  // Attached shaders are only flagged for deletion here and go when the program is deleted.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    char log[2048] = {};
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error(std::string("[Render] Shader program ") + label + " does not link: " + log);
    gl.DeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace Platform::detail
