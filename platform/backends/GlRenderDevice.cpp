/*
 * Renders frames with OpenGL into off-screen targets, then copies the result to the window. Create
 * loads the entry points and builds the programs, buffers and targets; after that a frame runs
 * BeginFrame, the draw calls and EndFrame, and ReadFrame works only once the frame has ended.
 * Opaque spheres are drawn as quads with a program of their own, other meshes as instanced
 * triangles, and sprites as quads in world or screen space. The first screen sprites of a frame
 * may scale the scene up to the window, so the world has to be drawn before them.
 */
#include "platform/backends/GlRenderDevice.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/backends/Window.h"
#include "platform/backends/detail/GlFrameTargets.h"
#include "platform/backends/detail/GlFunctions.h"
#include "platform/backends/detail/GlMeshBuffers.h"
#include "platform/backends/detail/GlPrograms.h"
#include "platform/backends/detail/GlSpriteBuffer.h"
#include "platform/backends/detail/Shaders.h"
#include "platform/log/Log.h"
#include "platform/render/MeshBatch.h"

namespace Platform {
namespace {

struct Texture {
  GLuint name = 0;
};

// Builds a column-major matrix that takes screen units to GL's -1..1, with the origin at the
// bottom left. At width 800, x = 400 gives 400 × 2/800 - 1 = 0, the middle. Neither size may be 0;
// BeginFrame passes at least 1.
void ScreenProjection(int width, int height, float out[16]) {
  std::fill(out, out + 16, 0.0f);
  out[0] = 2.0f / static_cast<float>(width);
  out[5] = 2.0f / static_cast<float>(height);
  out[10] = -1.0f;
  out[12] = -1.0f;
  out[13] = -1.0f;
  out[15] = 1.0f;
}

// A program lit by the frame's light (meshes, and spheres drawn as quads) with its uniforms.
struct LitProgram {
  GLuint program = 0;
  GLint viewProjection = -1, lightDirection = -1, lightColor = -1, ambientColor = -1, cameraPosition = -1,
        lit = -1, coverage = -1;

  bool Link(const detail::GlFunctions& gl, const char* vertex, const char* fragment, const char* label) {
    program = detail::LinkProgram(gl, vertex, fragment, label);
    if (program == 0) return false;
    // A uniform the linked program does not have gives -1, which the glUniform calls ignore, so
    // both lit programs can share this look-up and Use.
    viewProjection = gl.GetUniformLocation(program, "uViewProjection");
    lightDirection = gl.GetUniformLocation(program, "uLightDirection");
    lightColor = gl.GetUniformLocation(program, "uLightColor");
    ambientColor = gl.GetUniformLocation(program, "uAmbientColor");
    cameraPosition = gl.GetUniformLocation(program, "uCameraPosition");
    lit = gl.GetUniformLocation(program, "uLit");
    coverage = gl.GetUniformLocation(program, "uCoverage");
    return true;
  }
  // Sends the whole light and camera set again at each draw, because uniforms belong to a program
  // and the frame's values change. It leaves coverage alone: DrawSphereQuads sets that after
  // calling Use.
  void Use(const detail::GlFunctions& gl, const FrameSetup& frame, Shading shading) const {
    gl.UseProgram(program);
    gl.UniformMatrix4fv(viewProjection, 1, GL_FALSE, frame.viewProjection);
    gl.Uniform3f(lightDirection, frame.lightDirection[0], frame.lightDirection[1], frame.lightDirection[2]);
    gl.Uniform3f(lightColor, frame.lightColor[0], frame.lightColor[1], frame.lightColor[2]);
    gl.Uniform3f(ambientColor, frame.ambientColor[0], frame.ambientColor[1], frame.ambientColor[2]);
    gl.Uniform3f(cameraPosition, frame.cameraPosition[0], frame.cameraPosition[1], frame.cameraPosition[2]);
    gl.Uniform1i(lit, shading == Shading::Lit ? 1 : 0);
  }
};

bool IsSphere(MeshKind kind) {
  return kind == MeshKind::Sphere || kind == MeshKind::SphereLow;
}

}  // namespace

struct GlRenderDevice::Impl {
  detail::GlFunctions gl;
  LitProgram meshProgram;
  LitProgram sphereProgram;
  // The quad opaque spheres are drawn on, with an instance buffer of its own.
  detail::GpuMesh sphereQuad;
  GLuint spriteProgram = 0;
  GLint spriteProjection = -1, spriteTexture = -1;
  std::array<detail::GpuMesh, MeshKindCount> meshes;
  detail::GlSpriteBuffer sprites;
  std::unordered_map<std::uint64_t, detail::GpuBatch> batches;  // by MeshBatch::Serial
  std::vector<std::uint32_t> changedSlots;
  std::unordered_map<TextureId, Texture> textures;
  // Ids count up instead of reusing freed ones, so an id kept after DestroyTexture finds no entry
  // and draws white rather than showing some newer texture.
  TextureId nextTexture = 1;

  int samples = 1;
  int maxSamples = 1;
  float renderScale = 1.0f;  // share of the window's pixels drawn each way; the present scales up
  detail::GlFrameTargets targets;
  // Set by EndFrame and cleared by BeginFrame; ReadFrame refuses while it is false, so a
  // half-drawn frame is not captured.
  bool frameEnded = false;
  bool targetsStale = false;  // samples or scale changed: the next frame makes its targets anew
  bool drawingBackground = false;
  bool sceneScaledUp = false;  // below full scale, the screen's sprites now draw at the window's size
  FrameSetup frame;
  float screenProjection[16] = {};

  // Program, uniforms and fixed-function state of a mesh draw.
  void PrepareMeshDraw(MeshKind kind, Shading shading, bool translucent) {
    meshProgram.Use(gl, frame, shading);

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    // Translucent meshes are still tested against depth but do not write it, so they cannot hide
    // something drawn after them that lies further away.
    gl.DepthMask(translucent ? GL_FALSE : GL_TRUE);
    if (translucent) {
      gl.Enable(GL_BLEND);
      // Alpha has factors of its own so that the frame's alpha builds up correctly. Source alpha
      // 0.5 over an opaque 1 gives 0.5 + 1 × 0.5 = 1; with the colour factors it would drop to 0.5
      // × 0.5 + 0.5 = 0.75.
      gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      gl.Disable(GL_BLEND);
    }
    // The world is left-handed (+z away from the camera) and the view mirrors it into GL's
    // right-handed space, so outward faces arrive wound clockwise.
    if (kind == MeshKind::Quad) {
      // A quad is flat and has no inside to hide, so it is drawn from both sides.
      gl.Disable(GL_CULL_FACE);
    } else {
      gl.Enable(GL_CULL_FACE);
      gl.CullFace(GL_BACK);
      gl.FrontFace(GL_CW);
    }
  }

  void BindTexture(TextureId id) {
    auto it = textures.find(id);
    // An unknown id draws with the white texture. That entry is made in Initialize and
    // DestroyTexture refuses to remove it, so this second look-up finds it.
    if (it == textures.end()) it = textures.find(WhiteTexture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, it->second.name);
  }
};

SurfaceSize GlRenderDevice::GetSurfaceSize() const {
  // A window that reports a size of 0 counts as 1 pixel, which keeps later divisions and target
  // sizes valid.
  return {std::max(1, _window.DrawableWidth()), std::max(1, _window.DrawableHeight())};
}

GlRenderDevice::GlRenderDevice(Window& window) : _window(window), _impl(std::make_unique<Impl>()) {}

std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(Window& window, const GlDeviceSettings& settings) {
  // Loading entry points and making GL objects both need a current context, so this comes before
  // Initialize.
  window.MakeCurrent();
  std::unique_ptr<GlRenderDevice> device(new GlRenderDevice(window));
  // On failure the device is destroyed here, and its destructor releases whatever had been made by
  // then.
  if (!device->Initialize(settings)) return nullptr;
  return device;
}

bool GlRenderDevice::Initialize(const GlDeviceSettings& settings) {
  Impl& d = *_impl;
  // The loader returns the name of the first thing it could not find, or null on success. No GL
  // call can be made through the table before this.
  if (const char* missing = detail::LoadGlFunctions(d.gl)) {
    Log::Error(std::string("[Render] OpenGL entry point missing: ") + missing);
    return false;
  }
  auto& gl = d.gl;
  const auto* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
  _description =
      std::string(renderer != nullptr ? renderer : "?") + ", OpenGL " + (version != nullptr ? version : "?");

  // Linking stops at the first failure. Programs not linked keep the name 0, which glDeleteProgram
  // ignores, so the destructor needs no record of how far this got.
  if (!d.meshProgram.Link(gl, detail::MeshVertexShader, detail::MeshFragmentShader, "mesh") ||
      !d.sphereProgram.Link(gl, detail::SphereVertexShader, detail::SphereFragmentShader, "sphere"))
    return false;
  d.spriteProgram =
      detail::LinkProgram(gl, detail::SpriteVertexShader, detail::SpriteFragmentShader, "sprite");
  if (d.spriteProgram == 0) return false;
  d.spriteProjection = gl.GetUniformLocation(d.spriteProgram, "uProjection");
  d.spriteTexture = gl.GetUniformLocation(d.spriteProgram, "uTexture");

  // Meshes are stored at the number of their kind, which is how the draw methods find them.
  for (int k = 0; k < MeshKindCount; ++k) detail::BuildMesh(gl, static_cast<MeshKind>(k), d.meshes[k]);
  detail::BuildMesh(gl, MeshKind::Quad, d.sphereQuad);
  d.sprites.Build(gl);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  GLuint whiteName = 0;
  gl.GenTextures(1, &whiteName);
  gl.BindTexture(GL_TEXTURE_2D, whiteName);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter reads mipmaps. This texture has only its base level, so without
  // a plain filter it would count as incomplete and not be sampled.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  d.textures[WhiteTexture] = {whiteName};

  GLint maxSamples = 1;
  gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  d.maxSamples = std::max(1, static_cast<int>(maxSamples));
  // The request is kept within what the driver offers: 8 samples asked for where the limit is 4
  // gives 4, and 0 gives 1, meaning no multisampling.
  d.samples = std::clamp(settings.samples, 1, d.maxSamples);
  const int windowWidth = std::max(1, _window.DrawableWidth());
  const int windowHeight = std::max(1, _window.DrawableHeight());
  // The drawn size and the window size are the same here because the render scale starts at 1.
  if (!ResizeTargets(windowWidth, windowHeight, windowWidth, windowHeight)) return false;
  // GL keeps an error flag until it is read, so this one check also catches errors raised by the
  // set-up calls above.
  if (GLenum error = gl.GetError(); error != GL_NO_ERROR) {
    Log::Error("[Render] OpenGL error " + std::to_string(error) + " while setting up");
    return false;
  }
  return true;
}

GlRenderDevice::~GlRenderDevice() {
  Impl& d = *_impl;
  if (d.gl.DeleteProgram == nullptr) return;  // entry points never loaded: nothing was created
  // Deletes act on whichever context is current, so this window's has to be made current first.
  // The window must therefore outlive the device.
  _window.MakeCurrent();
  auto& gl = d.gl;
  d.targets.Delete(gl);
  for (detail::GpuMesh& mesh : d.meshes) detail::DeleteMesh(gl, mesh);
  detail::DeleteMesh(gl, d.sphereQuad);
  for (auto& [serial, batch] : d.batches) detail::DeleteBatch(gl, batch);
  d.sprites.Delete(gl);
  for (auto& [id, texture] : d.textures) gl.DeleteTextures(1, &texture.name);
  gl.DeleteProgram(d.meshProgram.program);
  gl.DeleteProgram(d.sphereProgram.program);
  gl.DeleteProgram(d.spriteProgram);
}

// Makes the targets at the drawn size and the window size with the current sample count. Clearing
// the stale flag here means a change of quality is answered by one rebuild.
bool GlRenderDevice::ResizeTargets(int width, int height, int windowWidth, int windowHeight) {
  Impl& d = *_impl;
  d.targetsStale = false;
  return d.targets.Resize(d.gl, width, height, d.samples, windowWidth, windowHeight);
}

void GlRenderDevice::BeginFrame(const FrameSetup& setup) {
  Impl& d = *_impl;
  auto& gl = d.gl;
  _window.MakeCurrent();
  _stats = {};
  // The set-up is copied, so the draw calls that follow can read the camera and light without the
  // caller keeping its own alive.
  d.frame = setup;
  d.frameEnded = false;
  d.sceneScaledUp = false;
  const int width = std::max(1, setup.width);
  const int height = std::max(1, setup.height);
  // The frame keeps the window's screen units; only the pixels drawn for it shrink with the scale.
  const int drawnWidth = std::max(1, static_cast<int>(static_cast<float>(width) * d.renderScale + 0.5f));
  // Adding 0.5 rounds to the nearest pixel: 1081 at scale 0.5 gives 540.5 + 0.5 = 541. A height of
  // 1 at scale 0.25 would round to 0, so the result is held at 1 or more.
  const int drawnHeight = std::max(1, static_cast<int>(static_cast<float>(height) * d.renderScale + 0.5f));
  // The window size is compared as well as the drawn size, since two windows can round to the same
  // drawn size: at scale 0.25, heights 1080 and 1081 both give 270.
  if (d.targetsStale || drawnWidth != d.targets.width || drawnHeight != d.targets.height ||
      width != d.targets.fullWidth || height != d.targets.fullHeight) {
    ResizeTargets(drawnWidth, drawnHeight, width, height);
  }
  // Uses the unscaled size, so sprite positions mean the same whatever the render scale.
  ScreenProjection(width, height, d.screenProjection);

  gl.BindFramebuffer(GL_FRAMEBUFFER, d.targets.drawFramebuffer);
  gl.Viewport(0, 0, drawnWidth, drawnHeight);
  // glClear obeys the depth mask. If an earlier draw had left it off, the last frame's depth would
  // survive the clear.
  gl.DepthMask(GL_TRUE);
  gl.ClearColor(setup.clearBottom[0], setup.clearBottom[1], setup.clearBottom[2], setup.clearBottom[3]);
  // Depth clears to GL's initial clear value, 1, which nothing changes (and which WebGL would set
  // only through glClearDepthf, where desktop 3.3 has glClearDepth).
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The background is a vertical gradient, drawn as one screen quad under everything.
  if (std::equal(setup.clearTop, setup.clearTop + 4, setup.clearBottom)) return;
  auto corner = [&](float x, float y, const float* c) {
    SpriteVertex v{};
    v.position[0] = x;
    v.position[1] = y;
    // Colours are clamped before the cast, as a value outside 0..255 would not fit the byte. The
    // 0.5 rounds: a channel of 0.5 gives 127.5 + 0.5 = 128.
    for (int i = 0; i < 4; ++i)
      v.color[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    v.halfSize[0] = v.halfSize[1] = 1e6f;
    v.params[0] = static_cast<float>(SpriteMode::Texture);
    return v;
  };
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  // Screen y grows upwards, so the corners at y = 0 take the bottom colour and those at y = h the
  // top one.
  const SpriteVertex quad[4] = {corner(0, 0, setup.clearBottom), corner(w, 0, setup.clearBottom),
                                corner(w, h, setup.clearTop), corner(0, h, setup.clearTop)};
  // Without this flag DrawSprites would take the background for the screen's text, scale up the
  // still empty scene and mark that step as done before any mesh was drawn.
  d.drawingBackground = true;
  DrawSprites(SpriteSpace::Screen, WhiteTexture, quad);
  d.drawingBackground = false;
}

void GlRenderDevice::DrawMeshes(MeshKind kind, Shading shading, std::span<const MeshInstance> instances,
                                bool translucent) {
  if (instances.empty()) return;
  if (IsSphere(kind) && !translucent) {
    // Only opaque spheres go this way. The quad path turns blending off and writes depth, so
    // translucent spheres stay real meshes.
    DrawSphereQuads(shading, instances);
    return;
  }
  Impl& d = *_impl;
  auto& gl = d.gl;
  detail::GpuMesh& mesh = d.meshes[static_cast<int>(kind)];
  d.PrepareMeshDraw(kind, shading, translucent);

  gl.BindVertexArray(mesh.vao);
  gl.BindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
  const auto bytes = static_cast<GLsizeiptr>(instances.size_bytes());
  if (instances.size() > mesh.instanceCapacity) {
    // Capacity at least doubles, so a slowly growing count does not reallocate at each draw: from
    // 100, a need for 120 gives 200, and a need for 250 gives 250.
    mesh.instanceCapacity = std::max(instances.size(), mesh.instanceCapacity * 2);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.instanceCapacity * sizeof(MeshInstance)),
                  nullptr, GL_STREAM_DRAW);
  }
  // The same buffer is filled again by each draw of this kind. GL runs commands in order, so draws
  // already issued still see their own instances.
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
  gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                           static_cast<GLsizei>(instances.size()));
  // Unbinding keeps a later element buffer binding from being recorded in this mesh's vertex
  // array.
  gl.BindVertexArray(0);

  ++_stats.drawCalls;
  _stats.meshInstances += static_cast<int>(instances.size());
  // Three indices make a triangle, so 36 indices drawn for 10 instances count as 120 triangles.
  _stats.triangles += static_cast<int>(instances.size()) * (mesh.indexCount / 3);
}

// Draws each sphere as one quad, so the triangle count does not depend on how round it looks. It
// shares the instance layout of the meshes and takes its own path through depth, blending and edge
// state.
void GlRenderDevice::DrawSphereQuads(Shading shading, std::span<const MeshInstance> instances) {
  Impl& d = *_impl;
  auto& gl = d.gl;
  d.sphereProgram.Use(gl, d.frame, shading);
  // A separate resolve buffer exists only when the targets are multisampled. With one sample there
  // is nothing to spread an edge over, so the shader is told and alpha to coverage stays off.
  const bool coverage = d.targets.resolveFramebuffer != 0;  // multisampled
  gl.Uniform1i(d.sphereProgram.coverage, coverage ? 1 : 0);
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_BLEND);
  // The quad is drawn whichever way it is wound, so culling left on by a mesh draw must go.
  gl.Disable(GL_CULL_FACE);
  // The edge's coverage goes to the samples, not into the frame's alpha.
  if (coverage) gl.Enable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

  detail::GpuMesh& quad = d.sphereQuad;
  gl.BindVertexArray(quad.vao);
  gl.BindBuffer(GL_ARRAY_BUFFER, quad.instanceBuffer);
  if (instances.size() > quad.instanceCapacity) {
    quad.instanceCapacity = std::max(instances.size(), quad.instanceCapacity * 2);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad.instanceCapacity * sizeof(MeshInstance)),
                  nullptr, GL_STREAM_DRAW);
  }
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data());
  gl.DrawElementsInstanced(GL_TRIANGLES, quad.indexCount, GL_UNSIGNED_SHORT, nullptr,
                           static_cast<GLsizei>(instances.size()));
  gl.BindVertexArray(0);
  // The other draw methods set neither the colour mask nor alpha to coverage, so both are put back
  // here. A mask left on would also keep the next glClear from resetting the frame's alpha.
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (coverage) gl.Disable(GL_SAMPLE_ALPHA_TO_COVERAGE);

  ++_stats.drawCalls;
  _stats.meshInstances += static_cast<int>(instances.size());
  _stats.triangles += static_cast<int>(instances.size()) * (quad.indexCount / 3);
}

void GlRenderDevice::DrawMeshBatch(const MeshBatch& batch) {
  if (batch.Size() == 0) return;
  if (IsSphere(batch.GetMesh())) {
    // Spheres take no lasting GPU copy: their instances are uploaded whole at each draw, into the
    // buffer DrawMeshes also uses for spheres.
    DrawSphereQuads(batch.GetShading(), batch.Instances());
    return;
  }
  Impl& d = *_impl;
  auto& gl = d.gl;
  // A serial seen for the first time adds an empty entry, whose vertex array of 0 makes the next
  // line build it. Later draws find the same copy again.
  detail::GpuBatch& copy = d.batches[batch.Serial()];
  if (copy.vao == 0) detail::BuildBatch(gl, d.meshes[static_cast<int>(batch.GetMesh())], copy);
  d.PrepareMeshDraw(batch.GetMesh(), batch.GetShading(), false);
  gl.BindVertexArray(copy.vao);
  detail::UploadBatch(gl, batch, copy, d.changedSlots);
  // The batch keeps its own instances but draws the shared mesh's indices, so the count comes from
  // there.
  const detail::GpuMesh& mesh = d.meshes[static_cast<int>(batch.GetMesh())];
  gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                           static_cast<GLsizei>(batch.Size()));
  gl.BindVertexArray(0);

  ++_stats.drawCalls;
  _stats.meshInstances += static_cast<int>(batch.Size());
  _stats.triangles += static_cast<int>(batch.Size()) * (mesh.indexCount / 3);
}

void GlRenderDevice::DrawSprites(SpriteSpace space, TextureId texture,
                                 std::span<const SpriteVertex> vertices) {
  // Vertices come four to a quad and a remainder is dropped: 10 vertices draw 2 quads and leave 2
  // unused.
  const std::size_t quads = vertices.size() / 4;
  if (quads == 0) return;
  Impl& d = *_impl;
  auto& gl = d.gl;
  // The screen's text and menu come after the scene: below full scale the scene is scaled up to
  // the window first, so they stay sharp.
  if (space == SpriteSpace::Screen && !d.drawingBackground && !d.sceneScaledUp) {
    d.targets.ScaleUpScene(gl);
    // Marks the step done for this frame, so later screen sprites draw on top of the scaled scene
    // and EndFrame does not scale it over them.
    d.sceneScaledUp = true;
  }
  d.sprites.ReserveQuads(gl, quads);

  gl.UseProgram(d.spriteProgram);
  gl.UniformMatrix4fv(d.spriteProjection, 1, GL_FALSE,
                      space == SpriteSpace::World ? d.frame.viewProjection : d.screenProjection);
  // Sampler 0 matches the texture unit that BindTexture makes active.
  gl.Uniform1i(d.spriteTexture, 0);
  d.BindTexture(texture);
  gl.Disable(GL_CULL_FACE);
  if (space == SpriteSpace::World) {
    // World sprites are hidden by nearer meshes. Screen sprites skip the test and stack in the
    // order they are drawn.
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
  } else {
    gl.Disable(GL_DEPTH_TEST);
  }
  // Sprites write no depth, so the clear parts of one quad cannot cut holes in what is drawn after
  // it.
  gl.DepthMask(GL_FALSE);
  gl.Enable(GL_BLEND);
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  gl.BindVertexArray(d.sprites.vao);
  gl.BindBuffer(GL_ARRAY_BUFFER, d.sprites.vertexBuffer);
  // Giving the buffer new storage at each call lets the driver leave earlier draws their old data
  // instead of waiting for them.
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(SpriteVertex)), vertices.data(),
                GL_STREAM_DRAW);
  // Each quad takes six indices for its two triangles. They are 32-bit because 16-bit ones reach
  // only 65536 vertices, or 16384 quads.
  gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  gl.BindVertexArray(0);
  gl.DepthMask(GL_TRUE);

  ++_stats.drawCalls;
  _stats.spriteQuads += static_cast<int>(quads);
  _stats.triangles += static_cast<int>(quads) * 2;
}

void GlRenderDevice::SetQuality(int samples, float renderScale) {
  Impl& d = *_impl;
  const int wanted = std::clamp(samples, 1, d.maxSamples);
  const float scale = std::clamp(renderScale, 0.25f, 1.0f);
  // Compared after clamping, so asking again for more samples than the driver has does not rebuild
  // the targets.
  if (wanted == d.samples && scale == d.renderScale) return;
  d.samples = wanted;
  d.renderScale = scale;
  // The next frame makes its targets anew; until then the last frame stays readable (a screenshot
  // asked for on the frame the quality steps).
  d.targetsStale = true;
}

void GlRenderDevice::EndFrame() {
  Impl& d = *_impl;
  // With a separate window-sized target the scene must reach it even when no screen sprite caused
  // the scaling. Without one, the drawn samples only need resolving.
  if (d.targets.fullFramebuffer != 0) {
    if (!d.sceneScaledUp) d.targets.ScaleUpScene(d.gl);
  } else {
    d.targets.Resolve(d.gl);
  }
  // Present: copy the frame into the window's default frame buffer, scaled if the window has just
  // been resized and the next frame has not caught up yet.
  d.targets.Present(d.gl, std::max(1, _window.DrawableWidth()), std::max(1, _window.DrawableHeight()));
  _window.Present();
  // The capture reads the off-screen targets rather than the window, so the frame stays readable
  // after the swap, until the next BeginFrame.
  d.frameEnded = true;
}

TextureId GlRenderDevice::CreateTexture(int width, int height, int channels, const std::uint8_t* pixels,
                                        bool smooth) {
  Impl& d = *_impl;
  auto& gl = d.gl;
  if (width <= 0 || height <= 0 || (channels != 1 && channels != 4) || pixels == nullptr) {
    Log::Error("[Render] A texture needs a positive size, 1 or 4 channels and pixels");
    // A refused texture yields an id that still draws, and that DestroyTexture ignores, so callers
    // need no special case.
    return WhiteTexture;
  }
  GLuint name = 0;
  gl.GenTextures(1, &name);
  gl.BindTexture(GL_TEXTURE_2D, name);
  // GL expects rows padded to 4 bytes by default. A one-channel image 5 pixels wide would then be
  // read at 8 bytes a row and come out skewed.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (channels == 1) {
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  } else {
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  // Back to GL's default, so that other uploads are not affected.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Clamping stops smooth filtering at an edge from blending in pixels of the opposite edge.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const TextureId id = d.nextTexture++;
  d.textures[id] = {name};
  return id;
}

void GlRenderDevice::DestroyTexture(TextureId texture) {
  Impl& d = *_impl;
  // The white texture is what BindTexture falls back on, so it lasts as long as the device.
  if (texture == WhiteTexture) return;
  auto it = d.textures.find(texture);
  // An unknown or already destroyed id does nothing.
  if (it == d.textures.end()) return;
  d.gl.DeleteTextures(1, &it->second.name);
  d.textures.erase(it);
}

bool GlRenderDevice::ReadFrame(FrameCapture& out) {
  Impl& d = *_impl;
  // Cleared first, so a refused read leaves an empty capture and not an older picture.
  out = {};
  if (!d.frameEnded) return false;
  d.targets.Read(d.gl, out);
  return true;
}

void GlRenderDevice::Finish() {
  // Blocks until the GPU has completed every command issued so far.
  _impl->gl.Finish();
}

}  // namespace Platform
