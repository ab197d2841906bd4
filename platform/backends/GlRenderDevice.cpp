/*
 * Draws frames with OpenGL into off-screen targets and copies the result to the window. BeginFrame
 * stores the frame's camera and light and clears the targets, the draw calls use that stored
 * state, and EndFrame resolves the samples and presents; only then can ReadFrame return pixels.
 * Instanced meshes come either from a span uploaded at each draw or from a batch whose GPU copy is
 * patched by version. Sprites share one growing index buffer. GL state carries over between calls,
 * so each draw sets the program, depth, blend and culling state it depends on.
 */
#include "platform/backends/GlRenderDevice.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/MeshBatch.h"
#include "platform/backends/detail/GlFunctions.h"
#include "platform/backends/detail/Meshes.h"
#include "platform/backends/detail/Shaders.h"
#include "platform/backends/Window.h"

namespace Platform {
namespace {

// These locations are fixed here and no call binds them by name, so the mesh vertex shader has to
// declare the same numbers.
constexpr GLuint MeshPositionAttrib = 0;
constexpr GLuint MeshNormalAttrib = 1;
constexpr GLuint MeshModelAttrib = 2;  // four columns: 2..5
constexpr GLuint MeshColorAttrib = 6;

// One built-in mesh on the GPU. The vertices and indices are written once; the instance buffer is
// rewritten by each DrawMeshes call for this kind. instanceCapacity counts instances, not bytes.
struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLuint instanceBuffer = 0;
  GLsizei indexCount = 0;
  std::size_t instanceCapacity = 0;
};

// The device's own copy of a mesh batch: its instances in a buffer of their own, updated in place.
struct GpuBatch {
  GLuint vao = 0;
  GLuint instanceBuffer = 0;
  std::size_t capacity = 0;
  std::uint64_t version = 0;  // the batch's version this copy holds
  // Kept apart from version because a fresh copy's version of 0 could equal a batch's real version
  // while the buffer still holds nothing.
  bool loaded = false;
};

struct Texture {
  GLuint name = 0;
};

// Column-major matrix from screen units, origin at the bottom left, to clip space. For a width of
// 800, x = 0 gives -1, x = 400 gives 400 * 2 / 800 - 1 = 0, and x = 800 gives 1. Both sizes must
// be above zero, which BeginFrame ensures.
void ScreenProjection(int width, int height, float out[16]) {
  std::fill(out, out + 16, 0.0f);
  out[0] = 2.0f / static_cast<float>(width);
  out[5] = 2.0f / static_cast<float>(height);
  out[10] = -1.0f;
  out[12] = -1.0f;
  out[13] = -1.0f;
  out[15] = 1.0f;
}

}  // namespace

// The GL names and cached state behind the device. A name of 0 means not created, which
// DeleteTargets, ReadTarget and DrawMeshBatch test for. The window's context must be current
// whenever the methods here run.
struct GlRenderDevice::Impl {
  detail::GlFunctions gl;
  GLuint meshProgram = 0;
  // A location of -1 makes glUniform calls do nothing, so a uniform that the linker dropped causes
  // no error.
  GLint meshViewProjection = -1, meshLightDirection = -1, meshLightColor = -1, meshAmbientColor = -1,
        meshCameraPosition = -1, meshLit = -1;
  GLuint spriteProgram = 0;
  GLint spriteProjection = -1, spriteTexture = -1;
  std::array<GpuMesh, MeshKindCount> meshes;
  GLuint spriteVao = 0, spriteVertexBuffer = 0, spriteIndexBuffer = 0;
  // Quads the sprite index buffer covers at present; ReserveSpriteQuads raises it.
  std::size_t spriteQuadCapacity = 0;
  std::unordered_map<std::uint64_t, GpuBatch> batches;  // by MeshBatch::Serial
  // Scratch list for UploadBatch, a member so that its memory is reused from one upload to the
  // next.
  std::vector<std::uint32_t> changedSlots;
  std::unordered_map<TextureId, Texture> textures;
  // Counts up and does not go back when a texture is destroyed, so a stale id finds no entry and
  // draws white instead of showing some newer texture.
  TextureId nextTexture = 1;

  int samples = 1;
  int maxSamples = 1;
  float renderScale = 1.0f;  // share of the window's pixels drawn each way; the present scales up
  // Size of the targets in drawn pixels, after renderScale; it can differ from the window's size.
  int width = 0, height = 0;
  GLuint drawFramebuffer = 0, drawColor = 0, drawDepth = 0;  // multisampled when samples > 1
  GLuint resolveFramebuffer = 0, resolveColor = 0;           // single-sampled; 0 when drawing into it
  bool frameEnded = false;
  bool targetsStale = false;  // samples or scale changed: the next frame makes its targets anew
  FrameSetup frame;
  float screenProjection[16] = {};

  // The framebuffer that holds the finished single-sampled picture. With multisampling that is the
  // resolve target, whose content is current only after EndFrame has resolved into it.
  GLuint ReadTarget() const { return resolveFramebuffer != 0 ? resolveFramebuffer : drawFramebuffer; }

  // Returns 0 on failure, after logging the driver's message; the label tells which program the
  // shader belongs to.
  GLuint Compile(GLenum type, const char* source, const char* label) {
    GLuint shader = gl.CreateShader(type);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
      // The log is cut to fit: GL writes at most the given size, terminator included.
      char log[2048] = {};
      gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
      Log::Error(std::string("[Render] Shader ") + label + " does not compile: " + log);
      gl.DeleteShader(shader);
      return 0;
    }
    return shader;
  }

  // Compiles both stages before testing either, so errors in the vertex and the fragment shader
  // are both logged in one run. Returns 0 when a stage or the link fails.
  GLuint Link(const char* vertex, const char* fragment, const char* label) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, label);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, label);
    if (vs == 0 || fs == 0) return 0;
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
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

  // Records buffers and attribute layout in a vertex array, so that a draw has only to bind the
  // array. The instance buffer gets a name and a layout here but no storage; DrawMeshes allocates
  // that when it first has instances.
  void BuildMesh(MeshKind kind) {
    const detail::MeshData& data = detail::BuiltInMesh(kind);
    GpuMesh& mesh = meshes[static_cast<int>(kind)];
    gl.GenVertexArrays(1, &mesh.vao);
    gl.BindVertexArray(mesh.vao);
    gl.GenBuffers(1, &mesh.vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(detail::MeshVertex)),
                  data.vertices.data(), GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(MeshPositionAttrib);
    gl.VertexAttribPointer(MeshPositionAttrib, 3, GL_FLOAT, GL_FALSE, sizeof(detail::MeshVertex),
                           reinterpret_cast<void*>(offsetof(detail::MeshVertex, position)));
    gl.EnableVertexAttribArray(MeshNormalAttrib);
    gl.VertexAttribPointer(MeshNormalAttrib, 3, GL_FLOAT, GL_FALSE, sizeof(detail::MeshVertex),
                           reinterpret_cast<void*>(offsetof(detail::MeshVertex, normal)));
    gl.GenBuffers(1, &mesh.indexBuffer);
    // The element buffer binding is stored in the bound vertex array, so it must be made while
    // mesh.vao is bound and left in place until that array is unbound.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)), data.indices.data(),
                  GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());

    gl.GenBuffers(1, &mesh.instanceBuffer);
    BindInstanceAttributes(mesh.instanceBuffer);
    gl.BindVertexArray(0);
  }

  // Points the bound vertex array's instance attributes (model matrix, colour) at a buffer.
  void BindInstanceAttributes(GLuint buffer) {
    // glVertexAttribPointer captures the buffer bound at the time of the call. Later glBufferData
    // calls on the same name keep these pointers valid, so growing a buffer needs no new set-up.
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint column = 0; column < 4; ++column) {
      gl.EnableVertexAttribArray(MeshModelAttrib + column);
      // A matrix attribute takes one location per column. Column 2 goes to location 2 + 2 = 4 and
      // starts 2 * 4 * 4 = 32 bytes into the model matrix.
      gl.VertexAttribPointer(
          MeshModelAttrib + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
          reinterpret_cast<void*>(offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
      // A divisor of 1 moves to the next value once per instance, so all vertices of one instance
      // share its matrix; with the default of 0 it would advance per vertex.
      gl.VertexAttribDivisor(MeshModelAttrib + column, 1);
    }
    gl.EnableVertexAttribArray(MeshColorAttrib);
    gl.VertexAttribPointer(MeshColorAttrib, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                           reinterpret_cast<void*>(offsetof(MeshInstance, color)));
    gl.VertexAttribDivisor(MeshColorAttrib, 1);
  }

  // A vertex array drawing the mesh's vertices with the instances of a batch's own buffer.
  void BuildBatch(MeshKind kind, GpuBatch& batch) {
    const GpuMesh& mesh = meshes[static_cast<int>(kind)];
    gl.GenVertexArrays(1, &batch.vao);
    gl.BindVertexArray(batch.vao);
    // The vertex and index buffers stay the property of the GpuMesh and are only referenced here.
    // Just the array and the instance buffer belong to the batch, and the destructor frees them on
    // that basis.
    gl.BindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    gl.EnableVertexAttribArray(MeshPositionAttrib);
    gl.VertexAttribPointer(MeshPositionAttrib, 3, GL_FLOAT, GL_FALSE, sizeof(detail::MeshVertex),
                           reinterpret_cast<void*>(offsetof(detail::MeshVertex, position)));
    gl.EnableVertexAttribArray(MeshNormalAttrib);
    gl.VertexAttribPointer(MeshNormalAttrib, 3, GL_FLOAT, GL_FALSE, sizeof(detail::MeshVertex),
                           reinterpret_cast<void*>(offsetof(detail::MeshVertex, normal)));
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    gl.GenBuffers(1, &batch.instanceBuffer);
    BindInstanceAttributes(batch.instanceBuffer);
    gl.BindVertexArray(0);
  }

  // Brings the batch's buffer up to date: the changed slots only when this copy holds the batch's
  // previous state, else every instance. The vertex array is bound.
  void UploadBatch(const MeshBatch& batch, GpuBatch& copy) {
    const std::span<const MeshInstance> instances = batch.Instances();
    gl.BindBuffer(GL_ARRAY_BUFFER, copy.instanceBuffer);
    bool reload = !copy.loaded;
    if (instances.size() > copy.capacity) {
      // Doubling keeps reallocations rare as a batch grows. With a capacity of 64 and 100
      // instances the new capacity is max(100, 128, 64) = 128; the first upload gets at least 64.
      copy.capacity = std::max({instances.size(), copy.capacity * 2, std::size_t{64}});
      gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(copy.capacity * sizeof(MeshInstance)), nullptr,
                    GL_DYNAMIC_DRAW);
      // glBufferData with no data leaves the contents undefined, so patching a few slots would not
      // be enough.
      reload = true;
    }
    std::span<const std::uint32_t> slots;
    // A false answer means the slot list cannot bring this copy from its version up to the present
    // one, so everything is sent.
    if (!reload && !batch.ChangedSince(copy.version, slots)) reload = true;
    if (reload) {
      gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data());
    } else if (!slots.empty()) {
      // Runs of neighbouring changed slots, one upload each.
      changedSlots.assign(slots.begin(), slots.end());
      // Sorting puts neighbours side by side and lets duplicates be dropped. Slots 7, 3, 4, 3
      // become 3, 4, 7 and go up as two runs: 3 to 4, then 7.
      std::sort(changedSlots.begin(), changedSlots.end());
      changedSlots.erase(std::unique(changedSlots.begin(), changedSlots.end()), changedSlots.end());
      for (std::size_t i = 0; i < changedSlots.size();) {
        const std::uint32_t first = changedSlots[i];
        // The list is sorted, so once a slot lies past the end of the instances, the rest do too.
        // Reading instances at such a slot would be out of range.
        if (first >= instances.size()) break;
        // One past the last slot of the run. The loop below also advances i to the start of the
        // next run, which is why the for statement has no step of its own.
        std::uint32_t end = first + 1;
        while (++i < changedSlots.size() && changedSlots[i] == end && end < instances.size()) ++end;
        gl.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(MeshInstance)),
                         static_cast<GLsizeiptr>((end - first) * sizeof(MeshInstance)), &instances[first]);
      }
    }
    // Recorded after the upload, so the next call asks only for what changed from this state on.
    copy.version = batch.Version();
    copy.loaded = true;
  }

  // Program, uniforms and fixed-function state of a mesh draw.
  void PrepareMeshDraw(MeshKind kind, Shading shading, bool translucent) {
    gl.UseProgram(meshProgram);
    gl.UniformMatrix4fv(meshViewProjection, 1, GL_FALSE, frame.viewProjection);
    gl.Uniform3f(meshLightDirection, frame.lightDirection[0], frame.lightDirection[1], frame.lightDirection[2]);
    gl.Uniform3f(meshLightColor, frame.lightColor[0], frame.lightColor[1], frame.lightColor[2]);
    gl.Uniform3f(meshAmbientColor, frame.ambientColor[0], frame.ambientColor[1], frame.ambientColor[2]);
    gl.Uniform3f(meshCameraPosition, frame.cameraPosition[0], frame.cameraPosition[1], frame.cameraPosition[2]);
    gl.Uniform1i(meshLit, shading == Shading::Lit ? 1 : 0);

    gl.Enable(GL_DEPTH_TEST);
    // Less-or-equal lets a surface at exactly the depth already stored still be drawn, as when the
    // same geometry is drawn twice.
    gl.DepthFunc(GL_LEQUAL);
    // Translucent meshes are hidden by nearer opaque ones but write no depth, so they do not block
    // what is drawn behind them later. Their blending still depends on draw order, which the
    // caller decides.
    gl.DepthMask(translucent ? GL_FALSE : GL_TRUE);
    if (translucent) {
      gl.Enable(GL_BLEND);
      // Alpha has its own factors so that the target's coverage does not fall. Source alpha 0.5
      // over an opaque pixel gives 0.5 * 1 + 1 * 0.5 = 1; using source alpha as the factor for
      // alpha too would give 0.75.
      gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      gl.Disable(GL_BLEND);
    }
    // The world is left-handed (+z away from the camera) and the view mirrors it into GL's
    // right-handed space, so outward faces arrive wound clockwise.
    if (kind == MeshKind::Quad) {
      // A quad is flat and has no inside, so it is drawn from both sides.
      gl.Disable(GL_CULL_FACE);
    } else {
      gl.Enable(GL_CULL_FACE);
      gl.CullFace(GL_BACK);
      gl.FrontFace(GL_CW);
    }
  }

  // Sets up the sprite vertex layout; locations 0 to 5 must match the sprite vertex shader. Both
  // buffers are still empty: DrawSprites fills the vertices and ReserveSpriteQuads the indices.
  void BuildSpriteBatch() {
    gl.GenVertexArrays(1, &spriteVao);
    gl.BindVertexArray(spriteVao);
    gl.GenBuffers(1, &spriteVertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, spriteVertexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    auto attrib = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
      gl.EnableVertexAttribArray(index);
      gl.VertexAttribPointer(index, size, type, normalized, stride, reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, position));
    attrib(1, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, uv));
    // Colour bytes are normalised, so 255 reaches the shader as 1.0; the other attributes are
    // plain floats.
    attrib(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SpriteVertex, color));
    attrib(3, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, local));
    attrib(4, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, halfSize));
    attrib(5, 4, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, params));
    gl.GenBuffers(1, &spriteIndexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIndexBuffer);
    gl.BindVertexArray(0);
  }

  // The quad index buffer only grows: indices 0,1,2, 0,2,3 per quad.
  void ReserveSpriteQuads(std::size_t quads) {
    if (quads <= spriteQuadCapacity) return;
    // Starts at 1024 or the present capacity and doubles until it fits: a first request for 3000
    // quads gives 1024, 2048, 4096.
    std::size_t capacity = std::max<std::size_t>(1024, spriteQuadCapacity);
    while (capacity < quads) capacity *= 2;
    std::vector<std::uint32_t> indices;
    indices.reserve(capacity * 6);
    for (std::uint32_t q = 0; q < capacity; ++q) {
      // Each quad owns four vertices, so quad 2 starts at vertex 8 and yields 8, 9, 10, 8, 10, 11.
      // The indices are 32-bit because 16-bit ones would run out after 16384 quads.
      const std::uint32_t b = q * 4;
      indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    // The sprite array is bound first because the element buffer binding belongs to whichever
    // array is bound; otherwise another array's indices could be replaced.
    gl.BindVertexArray(spriteVao);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIndexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                  indices.data(), GL_STATIC_DRAW);
    gl.BindVertexArray(0);
    spriteQuadCapacity = capacity;
  }

  // Can be called with some or all of the targets missing, as happens before the first
  // ResizeTargets. Setting the names to 0 afterwards keeps a second call from deleting them again
  // and makes ReadTarget forget the old resolve target.
  void DeleteTargets() {
    if (drawFramebuffer != 0) gl.DeleteFramebuffers(1, &drawFramebuffer);
    if (resolveFramebuffer != 0) gl.DeleteFramebuffers(1, &resolveFramebuffer);
    GLuint buffers[] = {drawColor, drawDepth, resolveColor};
    for (GLuint b : buffers) {
      if (b != 0) gl.DeleteRenderbuffers(1, &b);
    }
    drawFramebuffer = resolveFramebuffer = drawColor = drawDepth = resolveColor = 0;
  }

  void BindTexture(TextureId id) {
    auto it = textures.find(id);
    // An unknown or destroyed id draws with the white texture, which Initialize creates and
    // DestroyTexture refuses to remove, so this second look-up succeeds.
    if (it == textures.end()) it = textures.find(WhiteTexture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, it->second.name);
  }
};

SurfaceSize GlRenderDevice::GetSurfaceSize() const {
  // At least one pixel each way, so that callers can divide by the size when the window reports
  // zero.
  return {std::max(1, _window.DrawableWidth()), std::max(1, _window.DrawableHeight())};
}

GlRenderDevice::GlRenderDevice(Window& window) : _window(window), _impl(std::make_unique<Impl>()) {}

// The context is made current before anything is loaded, since GL calls act on the current one.
// When Initialize fails, the half-built device is destroyed on return and its destructor frees
// what had been made.
std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(Window& window, const GlDeviceSettings& settings) {
  window.MakeCurrent();
  std::unique_ptr<GlRenderDevice> device(new GlRenderDevice(window));
  if (!device->Initialize(settings)) return nullptr;
  return device;
}

bool GlRenderDevice::Initialize(const GlDeviceSettings& settings) {
  Impl& d = *_impl;
  // Returns the name of an entry point that could not be found, or null when loading succeeded. It
  // must come first, because everything below calls through d.gl.
  if (const char* missing = detail::LoadGlFunctions(d.gl)) {
    Log::Error(std::string("[Render] OpenGL entry point missing: ") + missing);
    return false;
  }
  auto& gl = d.gl;
  const auto* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
  _description =
      std::string(renderer != nullptr ? renderer : "?") + ", OpenGL " + (version != nullptr ? version : "?");

  d.meshProgram = d.Link(detail::MeshVertexShader, detail::MeshFragmentShader, "mesh");
  d.spriteProgram = d.Link(detail::SpriteVertexShader, detail::SpriteFragmentShader, "sprite");
  if (d.meshProgram == 0 || d.spriteProgram == 0) return false;
  d.meshViewProjection = gl.GetUniformLocation(d.meshProgram, "uViewProjection");
  d.meshLightDirection = gl.GetUniformLocation(d.meshProgram, "uLightDirection");
  d.meshLightColor = gl.GetUniformLocation(d.meshProgram, "uLightColor");
  d.meshAmbientColor = gl.GetUniformLocation(d.meshProgram, "uAmbientColor");
  d.meshCameraPosition = gl.GetUniformLocation(d.meshProgram, "uCameraPosition");
  d.meshLit = gl.GetUniformLocation(d.meshProgram, "uLit");
  d.spriteProjection = gl.GetUniformLocation(d.spriteProgram, "uProjection");
  d.spriteTexture = gl.GetUniformLocation(d.spriteProgram, "uTexture");

  // Meshes are built for all kinds up front, since the draw methods index the array by kind
  // without checking that an entry exists.
  for (int k = 0; k < MeshKindCount; ++k) d.BuildMesh(static_cast<MeshKind>(k));
  d.BuildSpriteBatch();

  // A single white pixel lets untextured sprites use the same shader: multiplying a colour by
  // white leaves it unchanged.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  GLuint whiteName = 0;
  gl.GenTextures(1, &whiteName);
  gl.BindTexture(GL_TEXTURE_2D, whiteName);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and a texture without them would count as
  // incomplete, so a plain filter is set.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  d.textures[WhiteTexture] = {whiteName};

  GLint maxSamples = 1;
  gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  d.maxSamples = std::max(1, static_cast<int>(maxSamples));
  // A request above the driver's limit is lowered to it: 8 samples with a limit of 4 gives 4. Zero
  // or less gives 1, meaning no multisampling.
  d.samples = std::clamp(settings.samples, 1, d.maxSamples);
  if (!ResizeTargets(std::max(1, _window.DrawableWidth()), std::max(1, _window.DrawableHeight())))
    return false;
  // GL keeps an error until it is asked for, so this one check covers the calls made since
  // loading.
  if (GLenum error = gl.GetError(); error != GL_NO_ERROR) {
    Log::Error("[Render] OpenGL error " + std::to_string(error) + " while setting up");
    return false;
  }
  return true;
}

GlRenderDevice::~GlRenderDevice() {
  Impl& d = *_impl;
  if (d.gl.DeleteProgram == nullptr) return;  // entry points never loaded: nothing was created
  // Another context may be current by now, and the deletions below must reach the one that owns
  // these names.
  _window.MakeCurrent();
  auto& gl = d.gl;
  d.DeleteTargets();
  for (GpuMesh& mesh : d.meshes) {
    GLuint buffers[] = {mesh.vertexBuffer, mesh.indexBuffer, mesh.instanceBuffer};
    gl.DeleteBuffers(3, buffers);
    gl.DeleteVertexArrays(1, &mesh.vao);
  }
  for (auto& [serial, batch] : d.batches) {
    gl.DeleteBuffers(1, &batch.instanceBuffer);
    gl.DeleteVertexArrays(1, &batch.vao);
  }
  GLuint spriteBuffers[] = {d.spriteVertexBuffer, d.spriteIndexBuffer};
  gl.DeleteBuffers(2, spriteBuffers);
  gl.DeleteVertexArrays(1, &d.spriteVao);
  for (auto& [id, texture] : d.textures) gl.DeleteTextures(1, &texture.name);
  gl.DeleteProgram(d.meshProgram);
  gl.DeleteProgram(d.spriteProgram);
}

// Replaces the targets with new ones of the given size in pixels and the current sample count. The
// old picture is lost, so it has to run between frames. Returns false, after logging, when a
// framebuffer is incomplete.
bool GlRenderDevice::ResizeTargets(int width, int height) {
  Impl& d = *_impl;
  auto& gl = d.gl;
  d.DeleteTargets();
  d.width = width;
  d.height = height;
  d.targetsStale = false;
  // GL takes a storage sample count of 0 as single-sampled, so one call serves both cases.
  const GLsizei samples = d.samples > 1 ? d.samples : 0;

  gl.GenFramebuffers(1, &d.drawFramebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, d.drawFramebuffer);
  gl.GenRenderbuffers(1, &d.drawColor);
  gl.BindRenderbuffer(GL_RENDERBUFFER, d.drawColor);
  gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d.drawColor);
  gl.GenRenderbuffers(1, &d.drawDepth);
  gl.BindRenderbuffer(GL_RENDERBUFFER, d.drawDepth);
  gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d.drawDepth);
  bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  // Multisampled pixels cannot be read back directly, so a single-sampled target is added to
  // resolve into. Without multisampling the draw target is read itself and no copy is needed.
  if (ok && samples > 0) {
    gl.GenFramebuffers(1, &d.resolveFramebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, d.resolveFramebuffer);
    gl.GenRenderbuffers(1, &d.resolveColor);
    gl.BindRenderbuffer(GL_RENDERBUFFER, d.resolveColor);
    // The same colour format and size as the draw target, which a multisample resolve requires.
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, width, height);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d.resolveColor);
    ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok)
    Log::Error("[Render] The frame buffer of " + std::to_string(width) + "x" + std::to_string(height) +
               " is incomplete");
  return ok;
}

// Starts a frame: stores the set-up for later draws, fits the targets to the size and scale, then
// clears. Draw calls made before it would use the previous frame's camera.
void GlRenderDevice::BeginFrame(const FrameSetup& setup) {
  Impl& d = *_impl;
  auto& gl = d.gl;
  _window.MakeCurrent();
  _stats = {};
  d.frame = setup;
  // The targets are about to be overwritten, so ReadFrame refuses until EndFrame has run.
  d.frameEnded = false;
  const int width = std::max(1, setup.width);
  const int height = std::max(1, setup.height);
  // The frame keeps the window's screen units; only the pixels drawn for it shrink with the scale.
  const int drawnWidth = std::max(1, static_cast<int>(static_cast<float>(width) * d.renderScale + 0.5f));
  // Adding 0.5 rounds to the nearest pixel: 1081 at scale 0.5 is 540.5, plus 0.5 gives 541.
  const int drawnHeight = std::max(1, static_cast<int>(static_cast<float>(height) * d.renderScale + 0.5f));
  if (d.targetsStale || drawnWidth != d.width || drawnHeight != d.height) {
    ResizeTargets(drawnWidth, drawnHeight);
  }
  // Uses the unscaled size, so a sprite at x = 400 in an 800-wide window stays in the middle
  // whatever the render scale.
  ScreenProjection(width, height, d.screenProjection);

  gl.BindFramebuffer(GL_FRAMEBUFFER, d.drawFramebuffer);
  gl.Viewport(0, 0, drawnWidth, drawnHeight);
  // glClear obeys the depth mask, and a translucent mesh drawn last would have left it off; the
  // old depths would then survive into this frame.
  gl.DepthMask(GL_TRUE);
  gl.ClearColor(setup.clearBottom[0], setup.clearBottom[1], setup.clearBottom[2], setup.clearBottom[3]);
  gl.ClearDepth(1.0);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The background is a vertical gradient, drawn as one screen quad under everything.
  if (std::equal(setup.clearTop, setup.clearTop + 4, setup.clearBottom)) return;
  // Builds one corner of the background quad. Colours are clamped before conversion so they fit a
  // byte, then rounded: 0.5 * 255 + 0.5 = 128.
  auto corner = [&](float x, float y, const float* c) {
    SpriteVertex v{};
    v.position[0] = x;
    v.position[1] = y;
    for (int i = 0; i < 4; ++i)
      v.color[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    v.halfSize[0] = v.halfSize[1] = 1e6f;
    v.params[0] = static_cast<float>(SpriteMode::Texture);
    return v;
  };
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  // Bottom left, bottom right, top right, top left, the order in which the shared indices split a
  // quad into two triangles.
  const SpriteVertex quad[4] = {corner(0, 0, setup.clearBottom), corner(w, 0, setup.clearBottom),
                                corner(w, h, setup.clearTop), corner(0, h, setup.clearTop)};
  // An ordinary screen sprite draw: it needs the projection set above, writes no depth that could
  // hide later meshes, and counts in the statistics as one draw call and two triangles.
  DrawSprites(SpriteSpace::Screen, WhiteTexture, quad);
}

// Uploads the instances afresh and draws them in one call. The span is read during the call, so
// the caller may reuse its memory afterwards.
void GlRenderDevice::DrawMeshes(MeshKind kind, Shading shading, std::span<const MeshInstance> instances,
                                bool translucent) {
  if (instances.empty()) return;
  Impl& d = *_impl;
  auto& gl = d.gl;
  GpuMesh& mesh = d.meshes[static_cast<int>(kind)];
  d.PrepareMeshDraw(kind, shading, translucent);

  gl.BindVertexArray(mesh.vao);
  gl.BindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
  const auto bytes = static_cast<GLsizeiptr>(instances.size_bytes());
  if (instances.size() > mesh.instanceCapacity) {
    // Grows to at least double, so slowly rising counts do not reallocate each time. A capacity of
    // 100 and 101 instances gives 200.
    mesh.instanceCapacity = std::max(instances.size(), mesh.instanceCapacity * 2);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.instanceCapacity * sizeof(MeshInstance)),
                  nullptr, GL_STREAM_DRAW);
  }
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
  // The index type must match the 16-bit indices uploaded by BuildMesh.
  gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                           static_cast<GLsizei>(instances.size()));
  gl.BindVertexArray(0);

  ++_stats.drawCalls;
  _stats.meshInstances += static_cast<int>(instances.size());
  // Three indices make a triangle: a mesh of 36 indices drawn 10 times adds 10 * 12 = 120.
  _stats.triangles += static_cast<int>(instances.size()) * (mesh.indexCount / 3);
}

void GlRenderDevice::DrawMeshBatch(const MeshBatch& batch) {
  if (batch.Size() == 0) return;
  Impl& d = *_impl;
  auto& gl = d.gl;
  // The serial identifies the batch; the first draw of one inserts an empty copy, whose zero vao
  // makes the next line build it.
  GpuBatch& copy = d.batches[batch.Serial()];
  if (copy.vao == 0) d.BuildBatch(batch.GetMesh(), copy);
  // Batches are drawn as opaque, with depth writes on and blending off.
  d.PrepareMeshDraw(batch.GetMesh(), batch.GetShading(), false);
  gl.BindVertexArray(copy.vao);
  d.UploadBatch(batch, copy);
  const GpuMesh& mesh = d.meshes[static_cast<int>(batch.GetMesh())];
  gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                           static_cast<GLsizei>(batch.Size()));
  gl.BindVertexArray(0);

  ++_stats.drawCalls;
  _stats.meshInstances += static_cast<int>(batch.Size());
  _stats.triangles += static_cast<int>(batch.Size()) * (mesh.indexCount / 3);
}

// Draws quads of four vertices each, in the order given, so later ones blend over earlier ones.
void GlRenderDevice::DrawSprites(SpriteSpace space, TextureId texture,
                                 std::span<const SpriteVertex> vertices) {
  // Left-over vertices are ignored: 10 vertices make 2 quads and the last 2 are not uploaded.
  const std::size_t quads = vertices.size() / 4;
  if (quads == 0) return;
  Impl& d = *_impl;
  auto& gl = d.gl;
  // Done before the sprite array is bound below, because growing the indices leaves no array
  // bound.
  d.ReserveSpriteQuads(quads);

  gl.UseProgram(d.spriteProgram);
  gl.UniformMatrix4fv(d.spriteProjection, 1, GL_FALSE,
                      space == SpriteSpace::World ? d.frame.viewProjection : d.screenProjection);
  // Texture unit 0, the one BindTexture activates.
  gl.Uniform1i(d.spriteTexture, 0);
  d.BindTexture(texture);
  gl.Disable(GL_CULL_FACE);
  // World sprites are hidden by nearer meshes; screen sprites ignore depth and cover whatever was
  // drawn before them.
  if (space == SpriteSpace::World) {
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
  } else {
    gl.Disable(GL_DEPTH_TEST);
  }
  gl.DepthMask(GL_FALSE);
  gl.Enable(GL_BLEND);
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  gl.BindVertexArray(d.spriteVao);
  gl.BindBuffer(GL_ARRAY_BUFFER, d.spriteVertexBuffer);
  // Gives the buffer new storage on each call, so the driver need not wait for an earlier draw
  // that still reads the old vertices.
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(SpriteVertex)), vertices.data(),
                GL_STREAM_DRAW);
  gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  gl.BindVertexArray(0);
  gl.DepthMask(GL_TRUE);

  ++_stats.drawCalls;
  _stats.spriteQuads += static_cast<int>(quads);
  _stats.triangles += static_cast<int>(quads) * 2;
}

void GlRenderDevice::SetQuality(int samples, float renderScale) {
  Impl& d = *_impl;
  // Both values are clamped before the comparison, so asking again for more than the driver offers
  // changes nothing and rebuilds no targets.
  const int wanted = std::clamp(samples, 1, d.maxSamples);
  const float scale = std::clamp(renderScale, 0.25f, 1.0f);
  if (wanted == d.samples && scale == d.renderScale) return;
  d.samples = wanted;
  d.renderScale = scale;
  // The next frame makes its targets anew; until then the last frame stays readable (a screenshot
  // asked for on the frame the quality steps).
  d.targetsStale = true;
}

// Finishes the frame: resolves, copies to the window, presents, and then allows ReadFrame.
void GlRenderDevice::EndFrame() {
  Impl& d = *_impl;
  auto& gl = d.gl;
  if (d.resolveFramebuffer != 0) {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d.drawFramebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, d.resolveFramebuffer);
    // A multisample resolve needs source and destination rectangles of equal size, so scaling to
    // the window has to be a second copy.
    gl.BlitFramebuffer(0, 0, d.width, d.height, 0, 0, d.width, d.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // Present: copy the frame into the window's default frame buffer, scaled if the window has just
  // been resized and the next frame has not caught up yet.
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d.ReadTarget());
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const int targetWidth = std::max(1, _window.DrawableWidth());
  const int targetHeight = std::max(1, _window.DrawableHeight());
  gl.BlitFramebuffer(0, 0, d.width, d.height, 0, 0, targetWidth, targetHeight, GL_COLOR_BUFFER_BIT,
                     targetWidth == d.width && targetHeight == d.height ? GL_NEAREST : GL_LINEAR);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  _window.Present();
  d.frameEnded = true;
}

// Uploads the pixels and returns a new id. On bad arguments it returns the white texture, which
// the caller can draw with and even pass to DestroyTexture without effect.
TextureId GlRenderDevice::CreateTexture(int width, int height, int channels, const std::uint8_t* pixels,
                                        bool smooth) {
  Impl& d = *_impl;
  auto& gl = d.gl;
  if (width <= 0 || height <= 0 || (channels != 1 && channels != 4) || pixels == nullptr) {
    Log::Error("[Render] A texture needs a positive size, 1 or 4 channels and pixels");
    return WhiteTexture;
  }
  GLuint name = 0;
  gl.GenTextures(1, &name);
  gl.BindTexture(GL_TEXTURE_2D, name);
  // Rows arrive tightly packed. GL's default alignment of 4 would read a 3-pixel, one-channel row
  // as 4 bytes and skew the picture.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (channels == 1) {
    // A one-channel texture holds its value in red; sampling it gives green and blue as 0 and
    // alpha as 1.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  } else {
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Clamping keeps smooth filtering at an edge from mixing in pixels of the opposite edge.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const TextureId id = d.nextTexture++;
  d.textures[id] = {name};
  return id;
}

// Ignores the white texture, which BindTexture falls back on, and unknown ids, so destroying the
// same id twice does nothing.
void GlRenderDevice::DestroyTexture(TextureId texture) {
  Impl& d = *_impl;
  if (texture == WhiteTexture) return;
  auto it = d.textures.find(texture);
  if (it == d.textures.end()) return;
  d.gl.DeleteTextures(1, &it->second.name);
  d.textures.erase(it);
}

// Copies the last finished frame at its drawn size, which is smaller than the window when the
// render scale is below 1. On false, the capture is left empty.
bool GlRenderDevice::ReadFrame(FrameCapture& out) {
  Impl& d = *_impl;
  auto& gl = d.gl;
  out = {};
  if (!d.frameEnded) return false;
  out.width = d.width;
  out.height = d.height;
  out.rgba.resize(static_cast<std::size_t>(d.width) * d.height * 4);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d.ReadTarget());
  gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
  // Packs rows without padding, matching the width * 4 bytes per row used for the buffer and for
  // the flip below.
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, d.width, d.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom-up; captures run top-down like image files.
  const std::size_t row = static_cast<std::size_t>(d.width) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in. With 5 rows, 0 changes with 4 and 1 with 3, while the middle
  // row stays; going past half would swap them back.
  for (int y = 0; y < d.height / 2; ++y) {
    std::uint8_t* a = out.rgba.data() + y * row;
    std::uint8_t* b = out.rgba.data() + (d.height - 1 - y) * row;
    std::copy(a, a + row, swap.data());
    std::copy(b, b + row, a);
    std::copy(swap.data(), swap.data() + row, b);
  }
  return true;
}

void GlRenderDevice::Finish() {
  // Blocks until the GL commands issued so far have completed.
  _impl->gl.Finish();
}

}  // namespace Platform
