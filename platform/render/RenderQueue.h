#pragma once
// One frame's drawing, collected from anywhere (scene renderers, trails, particles, text, the UI)
// and submitted in a few batched draw calls: one per mesh kind and shading for opaque meshes, one per
// mesh batch kept from frame to frame (mesh renderers), one per mesh kind for translucent ones, one
// per texture run for world sprites (sorted far to near) and for screen sprites (in the order added).
// Shapes and text of one font share a run. Opaque spheres smaller on screen than
// LowDetailSpherePixels are drawn with the low-detail sphere.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/CameraView.h"
#include "platform/render/Font.h"
#include "platform/render/MeshBatch.h"
#include "platform/render/RenderDevice.h"

namespace Platform {

/// Light of a frame: one directional light and an ambient term.
struct SceneLighting {
  Vector3 direction{-0.35f, -0.55f, 0.75f};  ///< the way the light travels
  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  Color ambient{0.42f, 0.44f, 0.52f, 1.0f};
};

/// A rectangle in screen pixels, origin bottom-left.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

/// Text style for AddWorldText and AddScreenText.
struct TextStyle {
  float size = 24.0f;  ///< line height: pixels on screen, world units in the world
  Color color = Color::White();
  TextAlign align = TextAlign::Center;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
  float outline = 0.0f;        ///< dark rim, as a fraction of the size (0.06 reads well on colours)
  std::shared_ptr<Font> font;  ///< empty: the default font
};

class RenderQueue {
 public:
  /// Opaque spheres less than this many pixels across are drawn with MeshKind::SphereLow. The
  /// game's balls stand about 26 pixels across in its 720 x 1280 window, so they keep every
  /// triangle there; only a smaller window or a larger field shows them lower.
  static constexpr float LowDetailSpherePixels = 16.0f;

  /// Empties the queue, keeping its memory for the next frame.
  void Clear();

  /// A built-in mesh; colours with alpha below 1 are blended after the opaque meshes.
  void AddMesh(MeshKind mesh, const Matrix4x4& model, Color color, Shading shading = Shading::Lit);
  /// A batch of opaque instances kept by its owner from frame to frame; it must outlive the submit.
  void AddMeshBatch(const MeshBatch& batch);
  /// A camera-facing rounded rectangle in the world (particles, glows); radius and softness in world
  /// units (radius of half the smaller side makes a disc).
  void AddWorldShape(Vector3 center, Vector2 size, Color color, float cornerRadius, float softness = 0.0f);
  /// A camera-facing ribbon through the points (trails), width and colour per point.
  void AddWorldRibbon(const Vector3* points, const float* widths, const Color* colors, std::size_t count);
  /// Camera-facing text centred (by the style's alignment) on a world point.
  void AddWorldText(std::string_view text, Vector3 anchor, const TextStyle& style);

  /// A screen rectangle: solid or textured (uv rect u0, v0, u1, v1), corners rounded by radius pixels.
  void AddScreenRect(const ScreenRect& rect, Color color, float cornerRadius = 0.0f,
                     TextureId texture = WhiteTexture, const float* uv = nullptr, float softness = 0.0f);
  /// Screen text anchored at a pixel point.
  void AddScreenText(std::string_view text, Vector2 anchor, const TextStyle& style);

  /// Draws everything queued through the camera into the device's current frame.
  void Submit(RenderDevice& device, const CameraView& camera, int width, int height) const;
  /// Begins a frame with the camera's background and the lighting, submits, ends the frame.
  void RenderFrame(RenderDevice& device, const CameraView& camera, const SceneLighting& lighting, int width,
                   int height) const;

  std::size_t MeshCount() const;
  std::size_t WorldSpriteCount() const { return _worldItems.size(); }
  std::size_t ScreenSpriteQuads() const { return _screenVertices.size() / 4; }

 private:
  // A run of sprite vertices drawn with one texture. Shapes never sample, so they join any run.
  struct SpriteRun {
    std::size_t first = 0;  // first vertex
    std::size_t count = 0;  // vertices
    bool anyTexture = true;
    TextureId texture = WhiteTexture;
    Font* font = nullptr;  // the texture is the font's atlas, resolved on the device at submit
  };
  struct Translucent {
    MeshInstance instance;
    Shading shading;
    float depthKey;  // filled at submit
  };
  // World sprites face the camera, so they are built at submit time from these requests.
  enum class WorldKind : std::uint8_t { Shape, Text, Ribbon };
  struct WorldItem {
    WorldKind kind;
    std::size_t index;
    Vector3 anchor;
  };
  struct WorldShape {
    Vector3 center;
    Vector2 size;
    Color color;
    float radius, softness;
  };
  struct WorldText {
    std::size_t textOffset, textLength;
    Vector3 anchor;
    TextStyle style;
  };
  struct WorldRibbon {
    std::size_t first, count;
  };

  static void AddToRuns(std::vector<SpriteRun>& runs, std::size_t firstVertex, std::size_t vertexCount,
                        Font* font, TextureId texture, bool anyTexture);
  // Draws opaque sphere instances, those small on screen with the low-detail sphere.
  void DrawSpheres(RenderDevice& device, Shading shading, std::span<const MeshInstance> instances,
                   const CameraView& camera, int height) const;
  static void DrawRuns(RenderDevice& device, SpriteSpace space, const std::vector<SpriteVertex>& vertices,
                       const std::vector<SpriteRun>& runs);

  std::vector<MeshInstance> _opaque[MeshKindCount][2];  // [mesh][shading]
  std::vector<Translucent> _translucent[MeshKindCount];
  std::vector<const MeshBatch*> _batches;
  std::vector<WorldItem> _worldItems;
  std::vector<WorldShape> _worldShapes;
  std::vector<WorldText> _worldTexts;
  std::vector<WorldRibbon> _ribbons;
  std::string _textStore;
  std::vector<Vector3> _ribbonPoints;
  std::vector<float> _ribbonWidths;
  std::vector<Color> _ribbonColors;
  std::vector<SpriteVertex> _screenVertices;
  std::vector<SpriteRun> _screenRuns;
  std::vector<std::shared_ptr<Font>> _fonts;  // keeps every font used this frame alive
  mutable std::vector<TextQuad> _scratchQuads;
  mutable std::vector<SpriteVertex> _scratchVertices;
  mutable std::vector<SpriteRun> _scratchRuns;
  mutable std::vector<WorldItem> _scratchItems;
  mutable std::vector<std::pair<float, std::size_t>> _scratchOrder;
  mutable std::vector<MeshInstance> _scratchInstances[2];
  mutable std::vector<MeshInstance> _scratchSpheres[2];  // [low detail]
};

}  // namespace Platform
