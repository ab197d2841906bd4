/*
 * Provides the renderer's OpenGL calls as a struct of function pointers generated from a single
 * macro list. Each row pairs a GL function's name, without its gl prefix, with the pointer type
 * glcorearb.h gives it, and the macro passed in as X decides what the row turns into. In this
 * header the rows become the members of GlFunctions, which the loader then fills. The frame target
 * and mesh code receive that struct by const reference and make their GL calls through it, as in
 * gl.BindBuffer. A context therefore has to be current, and the loading finished, before such code
 * runs.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer uses, loaded once per context through SDL.
// Only the GL backend includes this header; nothing above the render folder sees GL.

#include <GL/glcorearb.h>

namespace Platform::detail {

// X(name, pointer type): every function listed here is loaded by LoadGlFunctions.
#define ZV_GL_FUNCTIONS(X)                                                   \
  X(GetString, PFNGLGETSTRINGPROC)                                           \
  X(GetIntegerv, PFNGLGETINTEGERVPROC)                                       \
  X(GetError, PFNGLGETERRORPROC)                                             \
  X(Viewport, PFNGLVIEWPORTPROC)                                             \
  X(Scissor, PFNGLSCISSORPROC)                                               \
  X(ClearColor, PFNGLCLEARCOLORPROC)                                         \
  X(Clear, PFNGLCLEARPROC)                                                   \
  X(Enable, PFNGLENABLEPROC)                                                 \
  X(Disable, PFNGLDISABLEPROC)                                               \
  X(BlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)                           \
  X(DepthMask, PFNGLDEPTHMASKPROC)                                           \
  X(ColorMask, PFNGLCOLORMASKPROC)                                           \
  X(DepthFunc, PFNGLDEPTHFUNCPROC)                                           \
  X(CullFace, PFNGLCULLFACEPROC)                                             \
  X(FrontFace, PFNGLFRONTFACEPROC)                                           \
  X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                               \
  X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                               \
  X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                         \
  X(GenBuffers, PFNGLGENBUFFERSPROC)                                         \
  X(BindBuffer, PFNGLBINDBUFFERPROC)                                         \
  X(BufferData, PFNGLBUFFERDATAPROC)                                         \
  X(BufferSubData, PFNGLBUFFERSUBDATAPROC)                                   \
  X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                                   \
  X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                       \
  X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)               \
  X(VertexAttribDivisor, PFNGLVERTEXATTRIBDIVISORPROC)                       \
  X(CreateShader, PFNGLCREATESHADERPROC)                                     \
  X(ShaderSource, PFNGLSHADERSOURCEPROC)                                     \
  X(CompileShader, PFNGLCOMPILESHADERPROC)                                   \
  X(GetShaderiv, PFNGLGETSHADERIVPROC)                                       \
  X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                             \
  X(DeleteShader, PFNGLDELETESHADERPROC)                                     \
  X(CreateProgram, PFNGLCREATEPROGRAMPROC)                                   \
  X(AttachShader, PFNGLATTACHSHADERPROC)                                     \
  X(BindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)                         \
  X(LinkProgram, PFNGLLINKPROGRAMPROC)                                       \
  X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                                     \
  X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                           \
  X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                                   \
  X(UseProgram, PFNGLUSEPROGRAMPROC)                                         \
  X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                         \
  X(Uniform1i, PFNGLUNIFORM1IPROC)                                           \
  X(Uniform1f, PFNGLUNIFORM1FPROC)                                           \
  X(Uniform3f, PFNGLUNIFORM3FPROC)                                           \
  X(Uniform4f, PFNGLUNIFORM4FPROC)                                           \
  X(UniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                             \
  X(GenTextures, PFNGLGENTEXTURESPROC)                                       \
  X(BindTexture, PFNGLBINDTEXTUREPROC)                                       \
  X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                                   \
  X(TexImage2D, PFNGLTEXIMAGE2DPROC)                                         \
  X(TexParameteri, PFNGLTEXPARAMETERIPROC)                                   \
  X(DeleteTextures, PFNGLDELETETEXTURESPROC)                                 \
  X(PixelStorei, PFNGLPIXELSTOREIPROC)                                       \
  X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                               \
  X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                               \
  X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)               \
  X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                 \
  X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                         \
  X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                             \
  X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                             \
  X(RenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC) \
  X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                       \
  X(BlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                               \
  X(ReadBuffer, PFNGLREADBUFFERPROC)                                         \
  X(ReadPixels, PFNGLREADPIXELSPROC)                                         \
  X(DrawElements, PFNGLDRAWELEMENTSPROC)                                     \
  X(DrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC)                   \
  X(Finish, PFNGLFINISHPROC)

// A plain table that owns no GL objects: copying it copies only pointers, and destroying it
// releases nothing in GL. The members start as null, so a call through a table that has not been
// loaded is a call through a null pointer. Check the loader's result with care, because null is
// the successful answer and a non-null string names the function that was not found. On some
// platforms function addresses depend on the context they were fetched for, so a new context calls
// for a fresh load.
struct GlFunctions {
// Turns one row into one member, so X(Clear, PFNGLCLEARPROC) becomes PFNGLCLEARPROC Clear =
// nullptr; in the struct. The semicolon sits inside the macro because the list puts no separator
// between its rows. The helper is undefined again right after use, while the list itself stays
// defined for code that includes this header.
#define ZV_GL_DECLARE(name, type) type name = nullptr;
  // Passing the helper's bare name makes the preprocessor apply it to the rows in turn, so members
  // are declared in list order. To use another GL function, add a row to the list, and the member
  // appears here under the same name. Each row but the last must end in a backslash, or the list
  // stops there and the remaining rows are read as ordinary code. A new row is also a new
  // requirement, since a missing entry point is reported by the loader.
  ZV_GL_FUNCTIONS(ZV_GL_DECLARE)
#undef ZV_GL_DECLARE
};

/// Loads every entry point of the current context. Returns the name of the first one missing, or
/// nullptr when all were found.
const char* LoadGlFunctions(GlFunctions& gl);

}  // namespace Platform::detail
