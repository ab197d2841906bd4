#pragma once
// The drawing interface behind the renderer. The GL device for windows and offscreen frames lives in
// platform/backends/; its null twin for headless runs (NullRenderDevice.h, beside this file) draws
// nothing but counts what it was asked to draw. Every call here is one draw call at most, so the
// stats show exactly what a frame costs.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

class MeshBatch;

/// The built-in meshes: a unit cube (side 1), a sphere of diameter 1, a 1x1 quad in the XY plane,
/// and the same sphere with a quarter of the triangles (what spheres small on screen are drawn with).
enum class MeshKind : std::uint8_t { Cube, Sphere, Quad, SphereLow };
inline constexpr int MeshKindCount = 4;

/// How a mesh batch is shaded: lit by the frame's light, or flat in its own colour.
enum class Shading : std::uint8_t { Lit, Unlit };

/// One instance of a mesh, laid out as the GPU reads it: column-major model matrix and colour.
struct MeshInstance {
  float model[16];
  float color[4];
};

/// What a sprite vertex's fragment does.
enum class SpriteMode : std::uint8_t {
  Texture = 0,      ///< texture colour times vertex colour
  Text = 1,         ///< signed-distance glyph from a font atlas; params.w is the outline width (0..0.5)
  RoundedRect = 2,  ///< solid shape: rounded rectangle of half size halfSize and corner radius params.y
  TexturedRoundedRect = 3,  ///< texture clipped to a rounded rectangle
};

/// One corner of a sprite quad. Quads are four vertices in order bottom-left, bottom-right,
/// top-right, top-left. `local` and `halfSize` are in the shape's own units (pixels on screen).
struct SpriteVertex {
  float position[3];
  float uv[2];
  std::uint8_t color[4];
  float local[2];
  float halfSize[2];
  float params[4];  ///< x: mode, y: corner radius, z: edge softness, w: text outline width
};

/// Where a sprite batch lives: world units seen through the camera, or window pixels with the origin
/// at the bottom-left corner.
enum class SpriteSpace : std::uint8_t { World, Screen };

/// Texture handle; 0 is the device's built-in opaque white texture.
using TextureId = std::uint32_t;
inline constexpr TextureId WhiteTexture = 0;

/// Per-frame state shared by every batch of the frame.
struct FrameSetup {
  int width = 1;   ///< drawable width in pixels
  int height = 1;  ///< drawable height in pixels
  float viewProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float cameraPosition[3] = {0, 0, 0};
  float clearTop[4] = {0.16f, 0.18f, 0.26f, 1.0f};     ///< background colour at the top edge
  float clearBottom[4] = {0.09f, 0.10f, 0.15f, 1.0f};  ///< background colour at the bottom edge
  float lightDirection[3] = {-0.35f, -0.55f, 0.75f};   ///< direction the light travels, world space
  float lightColor[3] = {1.0f, 0.97f, 0.92f};
  float ambientColor[3] = {0.42f, 0.44f, 0.52f};
};

/// What the frames drawn so far cost; reset by BeginFrame.
struct RenderStats {
  int drawCalls = 0;      ///< draw calls of the current (or last) frame
  int meshInstances = 0;  ///< mesh instances drawn
  int spriteQuads = 0;    ///< sprite quads drawn
  int triangles = 0;      ///< triangles submitted
};

/// A frame read back from the device: rows from top to bottom, 4 bytes (RGBA) per pixel.
struct FrameCapture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  /// Pixel at column x, row y counted from the top; {0,0,0,0} outside.
  std::array<std::uint8_t, 4> At(int x, int y) const;
};

/// Pixel size of the surface a device's frames are presented on.
struct SurfaceSize {
  int width = 1;
  int height = 1;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  /// True for the headless twin that draws nothing.
  virtual bool IsNull() const = 0;
  /// A short description (renderer and version for GL, "null" for the twin).
  virtual std::string Describe() const = 0;
  /// Size of the frames drawn now: the window's drawable for a windowed device (it follows resizes),
  /// the set size for the null twin.
  virtual SurfaceSize GetSurfaceSize() const = 0;

  /// Starts a frame: sizes the frame buffer, clears it to the background, resets the stats.
  virtual void BeginFrame(const FrameSetup& setup) = 0;
  /// Draws every instance of one mesh in one draw call. Translucent colours blend over what is drawn.
  /// The GL device draws opaque spheres as camera-facing quads shaded as spheres (round, each as
  /// large as its model's largest axis).
  virtual void DrawMeshes(MeshKind mesh, Shading shading, std::span<const MeshInstance> instances,
                          bool translucent) = 0;
  /// Draws a mesh batch kept from frame to frame (platform/render/MeshBatch.h), opaque, in one draw
  /// call. A device that keeps its own copy of the instances uploads only the slots changed since it
  /// last drew the batch; by default this is DrawMeshes of all its instances.
  virtual void DrawMeshBatch(const MeshBatch& batch);
  /// Draws sprite quads (4 vertices each) with one texture in one draw call, blended, without
  /// writing depth. World sprites are depth-tested against the meshes; screen sprites lie on top.
  virtual void DrawSprites(SpriteSpace space, TextureId texture, std::span<const SpriteVertex> vertices) = 0;
  /// Ends the frame: resolves it and presents it to the window when there is one.
  virtual void EndFrame() = 0;

  /// Creates a texture from tightly packed rows (bottom row first); channels is 1 (alpha/distance) or 4.
  virtual TextureId CreateTexture(int width, int height, int channels, const std::uint8_t* pixels,
                                  bool smooth) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;

  /// Reads back the last frame ended. False (and an empty capture) when there is nothing to read.
  virtual bool ReadFrame(FrameCapture& out) = 0;

  const RenderStats& Stats() const { return _stats; }
  /// Number unique to this device in the run (never reused), for caches of device resources.
  std::uint64_t Serial() const { return _serial; }

 protected:
  RenderDevice();
  RenderStats _stats;

 private:
  std::uint64_t _serial;
};

}  // namespace Platform
