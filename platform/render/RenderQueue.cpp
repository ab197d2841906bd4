/*
 * Collects what a frame should show and turns it into draw calls on a device. The Add methods fill
 * lists of meshes, world items and screen vertices; screen quads are built at once, while world
 * sprites wait for the camera, since they must be sorted by depth and turned to face it.
 * RenderFrame prepares the frame state and calls Submit between BeginFrame and EndFrame. Submit
 * leaves the queued lists as they are, so the same content can be drawn again until Clear empties
 * it. The scratch lists are shared working space, refilled at each use.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Platform {
namespace {

struct Rgba8 {
  std::uint8_t c[4];
};

Rgba8 ToBytes(Color color) {
  return {{Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b), Color::ToByte(color.a)}};
}

// Packs one corner in the layout the sprite shader reads. The mode travels as a float in
// params[0], so quads of different modes can sit in the same draw call.
SpriteVertex Vertex(Vector3 position, float u, float v, Rgba8 color, float lx, float ly, float hx, float hy,
                    SpriteMode mode, float radius, float softness, float outline) {
  SpriteVertex s;
  s.position[0] = position.x;
  s.position[1] = position.y;
  s.position[2] = position.z;
  s.uv[0] = u;
  s.uv[1] = v;
  std::copy(color.c, color.c + 4, s.color);
  s.local[0] = lx;
  s.local[1] = ly;
  s.halfSize[0] = hx;
  s.halfSize[1] = hy;
  s.params[0] = static_cast<float>(mode);
  s.params[1] = radius;
  s.params[2] = softness;
  s.params[3] = outline;
  return s;
}

// Glyph quads of laid-out text as sprite vertices; place maps layout coordinates to a position.
template <class Place>
void TextVertices(const std::vector<TextQuad>& quads, Rgba8 color, float outline, Place&& place,
                  std::vector<SpriteVertex>& out) {
  for (const TextQuad& q : quads) {
    // Local coordinates are centred on the glyph: a quad from x = 2 to x = 6 has hx = 2 and local
    // x from -2 to 2.
    const float hx = (q.x1 - q.x0) * 0.5f, hy = (q.y1 - q.y0) * 0.5f;
    out.push_back(
        Vertex(place(q.x0, q.y0), q.u0, q.v0, color, -hx, -hy, hx, hy, SpriteMode::Text, 0, 0, outline));
    out.push_back(
        Vertex(place(q.x1, q.y0), q.u1, q.v0, color, hx, -hy, hx, hy, SpriteMode::Text, 0, 0, outline));
    out.push_back(
        Vertex(place(q.x1, q.y1), q.u1, q.v1, color, hx, hy, hx, hy, SpriteMode::Text, 0, 0, outline));
    out.push_back(
        Vertex(place(q.x0, q.y1), q.u0, q.v1, color, -hx, hy, hx, hy, SpriteMode::Text, 0, 0, outline));
  }
}

// Converts an outline given in units of the font size into atlas distance. With DistancePerEm() at
// 2, an outline of 0.1 becomes 0.2, while 0.3 would give 0.6 and is held at 0.45, inside the
// 0..0.5 range of SpriteMode::Text.
float OutlineDistance(const Font& font, float outline) {
  return std::clamp(outline * font.DistancePerEm(), 0.0f, 0.45f);
}

void CopyInstance(const Matrix4x4& model, Color color, MeshInstance& out) {
  std::copy(model.m.begin(), model.m.end(), out.model);
  out.color[0] = color.r;
  out.color[1] = color.g;
  out.color[2] = color.b;
  out.color[3] = color.a;
}

}  // namespace

// World items, texts, ribbons and runs refer to the other lists by index or offset, so all of them
// have to be emptied together. Clearing a vector keeps its capacity, which lets the next frame
// refill it without allocating anew.
void RenderQueue::Clear() {
  for (auto& perMesh : _opaque) {
    for (auto& list : perMesh) list.clear();
  }
  for (auto& list : _translucent) list.clear();
  _batches.clear();
  _worldItems.clear();
  _worldShapes.clear();
  _worldTexts.clear();
  _ribbons.clear();
  _textStore.clear();
  _ribbonPoints.clear();
  _ribbonWidths.clear();
  _ribbonColors.clear();
  _screenVertices.clear();
  _screenRuns.clear();
  _fonts.clear();
}

std::size_t RenderQueue::MeshCount() const {
  std::size_t n = 0;
  for (int k = 0; k < MeshKindCount; ++k)
    n += _opaque[k][0].size() + _opaque[k][1].size() + _translucent[k].size();
  // Batch sizes are read now, not when the batch was queued.
  for (const MeshBatch* b : _batches) n += b->Size();
  return n;
}

// Stores the address only: the batch must outlive its use by Submit, and changes made to it after
// this call still show in the frame.
void RenderQueue::AddMeshBatch(const MeshBatch& batch) {
  if (batch.Size() > 0) _batches.push_back(&batch);
}

// Splits spheres by their size on screen and draws the small ones with the mesh that has fewer
// triangles. The result goes through shared scratch lists, so both must be drawn before the next
// call clears them.
void RenderQueue::DrawSpheres(RenderDevice& device, Shading shading, std::span<const MeshInstance> instances,
                              const CameraView& camera, int height) const {
  if (instances.empty()) return;
  // Pixels across per unit of size at unit depth (perspective) or at any depth (orthographic).
  const float pixelsPerUnit =
      camera.orthographic
          ? static_cast<float>(height) / (2.0f * std::max(camera.orthographicSize, 1e-6f))
          : static_cast<float>(height) / (2.0f * std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f));
  const Vector3 forward = camera.rotation * Vector3::Forward();
  const float limit = LowDetailSpherePixels / pixelsPerUnit;  // size / depth below which it is small
  for (auto& list : _scratchSpheres) list.clear();
  for (const MeshInstance& instance : instances) {
    const float* m = instance.model;
    auto sqr = [](float a, float b, float c) { return a * a + b * b + c * c; };
    // The longest of the three model axes decides, so a stretched sphere is judged by its largest
    // extent. Lengths stay squared to avoid a square root per instance.
    const float size2 = std::max({sqr(m[0], m[1], m[2]), sqr(m[4], m[5], m[6]), sqr(m[8], m[9], m[10])});
    float depth = 1.0f;
    if (!camera.orthographic) depth = Vector3::Dot(Vector3{m[12], m[13], m[14]} - camera.position, forward);
    // Squaring loses the sign of the depth, so the separate test for depth > 0 is needed: without
    // it a sphere whose centre is behind the camera could pass as small. Such spheres keep the
    // full mesh. Orthographic views leave depth at 1, which makes the limit the same everywhere.
    const bool small = depth > 0.0f && size2 < limit * limit * depth * depth;
    _scratchSpheres[small ? 1 : 0].push_back(instance);
  }
  device.DrawMeshes(MeshKind::Sphere, shading, _scratchSpheres[0], false);
  device.DrawMeshes(MeshKind::SphereLow, shading, _scratchSpheres[1], false);
}

// Sorts by alpha: 1 or more goes to the opaque list of its mesh and shading, 0 or less is dropped,
// and anything between waits in the translucent list, which Submit orders by depth.
void RenderQueue::AddMesh(MeshKind mesh, const Matrix4x4& model, Color color, Shading shading) {
  const int k = static_cast<int>(mesh);
  if (color.a < 1.0f) {
    if (color.a <= 0.0f) return;
    Translucent t{};
    CopyInstance(model, color, t.instance);
    t.shading = shading;
    _translucent[k].push_back(t);
    return;
  }
  // The new element is filled in place, which saves copying a finished instance into the list.
  CopyInstance(model, color, _opaque[k][static_cast<int>(shading)].emplace_back());
}

void RenderQueue::AddWorldShape(Vector3 center, Vector2 size, Color color, float cornerRadius,
                                float softness) {
  if (color.a <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
  // The size before the push is the index the shape is about to get, so this line has to come
  // before the push below. The same pattern serves ribbons and texts.
  _worldItems.push_back({WorldKind::Shape, _worldShapes.size(), center});
  _worldShapes.push_back({center, size, color, cornerRadius, softness});
}

// Copies count entries from each of the three arrays, so the caller may reuse them afterwards.
// Fewer than two points make no segment and are ignored.
void RenderQueue::AddWorldRibbon(const Vector3* points, const float* widths, const Color* colors,
                                 std::size_t count) {
  if (count < 2) return;
  const std::size_t first = _ribbonPoints.size();
  _ribbonPoints.insert(_ribbonPoints.end(), points, points + count);
  _ribbonWidths.insert(_ribbonWidths.end(), widths, widths + count);
  _ribbonColors.insert(_ribbonColors.end(), colors, colors + count);
  // The whole ribbon is sorted by the midpoint of its two ends: from (0,0,0) to (4,0,0) it sorts
  // at (2,0,0), however the points between them bend.
  Vector3 middle = (points[0] + points[count - 1]) * 0.5f;
  _worldItems.push_back({WorldKind::Ribbon, _ribbons.size(), middle});
  // An offset and a count stay valid when the shared point list grows and moves; a pointer would
  // not.
  _ribbons.push_back({first, count});
}

void RenderQueue::AddWorldText(std::string_view text, Vector3 anchor, const TextStyle& style) {
  if (text.empty() || style.color.a <= 0.0f) return;
  _worldItems.push_back({WorldKind::Text, _worldTexts.size(), anchor});
  // The offset is the end of the store before the append, so the text must be appended after this
  // line. Copying the characters frees the caller from keeping the string alive.
  _worldTexts.push_back({_textStore.size(), text.size(), anchor, style});
  _textStore.append(text);
}

// Extends the last run when the new vertices can share its draw call, otherwise starts a new one.
// Only the last run is considered, because joining an earlier one would change the order in which
// blended quads are drawn. Example: a plain rectangle (4 vertices), text in font A (12) and
// another plain rectangle (4) become one run of 20 vertices; text in font B then opens a second
// run.
void RenderQueue::AddToRuns(std::vector<SpriteRun>& runs, std::size_t firstVertex, std::size_t vertexCount,
                            Font* font, TextureId texture, bool anyTexture) {
  if (vertexCount == 0) return;
  if (!runs.empty()) {
    SpriteRun& last = runs.back();
    const bool compatible = anyTexture || last.anyTexture || (last.font == font && last.texture == texture);
    // A run is drawn as a single span, so the new vertices must begin exactly where it ends.
    if (compatible && last.first + last.count == firstVertex) {
      // A run of plain shapes takes over the first real texture or font that joins it. From then
      // on only the same one, or further plain shapes, can follow.
      if (last.anyTexture && !anyTexture) {
        last.anyTexture = false;
        last.font = font;
        last.texture = texture;
      }
      last.count += vertexCount;
      return;
    }
  }
  runs.push_back({firstVertex, vertexCount, anyTexture, texture, font});
}

void RenderQueue::AddScreenRect(const ScreenRect& rect, Color color, float cornerRadius, TextureId texture,
                                const float* uv, float softness) {
  if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  // Textures hold their first row at v = 0, which is the top of an image.
  const float defaultUv[4] = {0.0f, 1.0f, 1.0f, 0.0f};
  // The four values are u and v of the bottom-left corner, then u and v of the top-right corner.
  // The default gives v = 1 to the bottom edge and v = 0 to the top, which shows the image
  // upright.
  const float* r = uv != nullptr ? uv : defaultUv;
  const bool textured = texture != WhiteTexture;
  // An untextured rectangle uses RoundedRect even with radius 0. A textured one with radius 8
  // becomes TexturedRoundedRect, and with neither radius nor softness it takes the plain Texture
  // mode.
  const SpriteMode mode = !textured                                  ? SpriteMode::RoundedRect
                          : (cornerRadius > 0.0f || softness > 0.0f) ? SpriteMode::TexturedRoundedRect
                                                                     : SpriteMode::Texture;
  const Rgba8 c = ToBytes(color);
  const float hx = rect.width * 0.5f, hy = rect.height * 0.5f;
  const std::size_t first = _screenVertices.size();
  const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
  _screenVertices.push_back(
      Vertex({x0, y0, 0}, r[0], r[1], c, -hx, -hy, hx, hy, mode, cornerRadius, softness, 0));
  _screenVertices.push_back(
      Vertex({x1, y0, 0}, r[2], r[1], c, hx, -hy, hx, hy, mode, cornerRadius, softness, 0));
  _screenVertices.push_back(
      Vertex({x1, y1, 0}, r[2], r[3], c, hx, hy, hx, hy, mode, cornerRadius, softness, 0));
  _screenVertices.push_back(
      Vertex({x0, y1, 0}, r[0], r[3], c, -hx, hy, hx, hy, mode, cornerRadius, softness, 0));
  // A solid shape does not depend on the bound texture, so untextured rectangles may join any
  // neighbouring run.
  AddToRuns(_screenRuns, first, 4, nullptr, texture, !textured);
}

void RenderQueue::AddScreenText(std::string_view text, Vector2 anchor, const TextStyle& style) {
  if (text.empty() || style.color.a <= 0.0f) return;
  std::shared_ptr<Font> font = style.font ? style.font : Font::Default();
  // With neither a font in the style nor a default font installed, the text is left out.
  if (!font) return;
  // Runs carry a raw font pointer, so the queue holds a shared reference, once per font, to keep
  // it alive until Clear even if the caller lets go of it.
  if (std::find(_fonts.begin(), _fonts.end(), font) == _fonts.end()) _fonts.push_back(font);
  // Layout appends to its output, so quads of the previous text must be cleared first.
  _scratchQuads.clear();
  font->Layout(text, style.size, style.align, style.verticalAlign, _scratchQuads);
  const std::size_t first = _screenVertices.size();
  // Glyphs snap to whole pixels so small screen text stays sharp.
  const Vector2 origin{std::round(anchor.x), std::round(anchor.y)};
  TextVertices(
      _scratchQuads, ToBytes(style.color), OutlineDistance(*font, style.outline),
      [&](float x, float y) {
        // Only the anchor is rounded: 10.4 becomes 10, and a glyph laid out 3.25 to its right
        // lands at 13.25.
        return Vector3{origin.x + x, origin.y + y, 0.0f};
      },
      _screenVertices);
  // Text without visible glyphs adds no vertices, and AddToRuns ignores the empty range.
  AddToRuns(_screenRuns, first, _screenVertices.size() - first, font.get(), WhiteTexture, false);
}

void RenderQueue::DrawRuns(RenderDevice& device, SpriteSpace space, const std::vector<SpriteVertex>& vertices,
                           const std::vector<SpriteRun>& runs) {
  for (const SpriteRun& run : runs) {
    // The atlas texture is looked up at draw time because each device has its own; TextureOn
    // uploads it on first use.
    const TextureId texture = run.font != nullptr ? run.font->TextureOn(device) : run.texture;
    device.DrawSprites(space, texture, std::span<const SpriteVertex>(vertices.data() + run.first, run.count));
  }
}

// Draws in a fixed order: opaque meshes, kept batches, translucent meshes, world sprites, screen
// sprites. Blended things need what lies behind them drawn already, and screen sprites have to end
// up on top.
void RenderQueue::Submit(RenderDevice& device, const CameraView& camera, int width, int height) const {
  const Vector3 forward = camera.rotation * Vector3::Forward();
  const Vector3 right = camera.rotation * Vector3::Right();
  const Vector3 up = camera.rotation * Vector3::Up();
  // Depth is measured along the view direction, not as straight distance, so points on a plane
  // parallel to the screen compare as equal.
  auto depthOf = [&](Vector3 p) { return Vector3::Dot(p - camera.position, forward); };

  // Opaque meshes: one instanced draw per mesh kind and shading, then one per kept batch.
  for (int k = 0; k < MeshKindCount; ++k) {
    for (int s = 0; s < 2; ++s) {
      if (static_cast<MeshKind>(k) == MeshKind::Sphere) {
        DrawSpheres(device, static_cast<Shading>(s), _opaque[k][s], camera, height);
      } else {
        device.DrawMeshes(static_cast<MeshKind>(k), static_cast<Shading>(s), _opaque[k][s], false);
      }
    }
  }
  // Spheres move (balls), so their batches are sorted by size on screen anew each frame; the
  // others are drawn from the device's kept copy.
  for (const MeshBatch* batch : _batches) {
    if (batch->GetMesh() == MeshKind::Sphere) {
      DrawSpheres(device, batch->GetShading(), batch->Instances(), camera, height);
    } else {
      device.DrawMeshBatch(*batch);
    }
  }

  // Translucent meshes, far to near within each kind.
  for (int k = 0; k < MeshKindCount; ++k) {
    if (_translucent[k].empty()) continue;
    _scratchOrder.clear();
    for (std::size_t i = 0; i < _translucent[k].size(); ++i) {
      const float* m = _translucent[k][i].instance.model;
      // Pairs of depth and index are sorted instead of the instances themselves, which are much
      // larger.
      _scratchOrder.emplace_back(depthOf({m[12], m[13], m[14]}), i);
    }
    // Depths 3, 7, 5 come out as 7, 5, 3. The stable sort leaves equal depths in the order they
    // were queued, so they do not swap from frame to frame.
    std::stable_sort(_scratchOrder.begin(), _scratchOrder.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& list : _scratchInstances) list.clear();
    for (const auto& [depth, i] : _scratchOrder) {
      const Translucent& t = _translucent[k][i];
      // One draw call has one shading, so the sorted instances are split in two; each list keeps
      // the far-to-near order.
      _scratchInstances[static_cast<int>(t.shading)].push_back(t.instance);
    }
    for (int s = 0; s < 2; ++s)
      device.DrawMeshes(static_cast<MeshKind>(k), static_cast<Shading>(s), _scratchInstances[s], true);
  }

  // World sprites, far to near, built facing the camera.
  if (!_worldItems.empty()) {
    _scratchOrder.clear();
    for (std::size_t i = 0; i < _worldItems.size(); ++i)
      _scratchOrder.emplace_back(depthOf(_worldItems[i].anchor), i);
    // Shapes, texts and ribbons are sorted together, so a label queued at the same depth as its
    // panel, but after it, is drawn over it.
    std::stable_sort(_scratchOrder.begin(), _scratchOrder.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    _scratchVertices.clear();
    _scratchRuns.clear();
    // Declared outside the loop so that the font is looked up once and stays alive until DrawRuns
    // has used the raw pointers in the runs.
    std::shared_ptr<Font> defaultFont;
    for (const auto& [depth, index] : _scratchOrder) {
      const WorldItem& item = _worldItems[index];
      const std::size_t first = _scratchVertices.size();
      Font* font = nullptr;
      if (item.kind == WorldKind::Shape) {
        const WorldShape& s = _worldShapes[item.index];
        const float hx = s.size.x * 0.5f, hy = s.size.y * 0.5f;
        const Rgba8 c = ToBytes(s.color);
        // Offsets run along the camera's right and up axes, which turns the shape to face the view
        // whatever the camera's rotation.
        auto at = [&](float x, float y) { return s.center + right * x + up * y; };
        _scratchVertices.push_back(Vertex(at(-hx, -hy), 0, 0, c, -hx, -hy, hx, hy, SpriteMode::RoundedRect,
                                          s.radius, s.softness, 0));
        _scratchVertices.push_back(
            Vertex(at(hx, -hy), 0, 0, c, hx, -hy, hx, hy, SpriteMode::RoundedRect, s.radius, s.softness, 0));
        _scratchVertices.push_back(
            Vertex(at(hx, hy), 0, 0, c, hx, hy, hx, hy, SpriteMode::RoundedRect, s.radius, s.softness, 0));
        _scratchVertices.push_back(
            Vertex(at(-hx, hy), 0, 0, c, -hx, hy, hx, hy, SpriteMode::RoundedRect, s.radius, s.softness, 0));
      } else if (item.kind == WorldKind::Text) {
        const WorldText& t = _worldTexts[item.index];
        std::shared_ptr<Font> owner = t.style.font;
        if (!owner) {
          if (!defaultFont) defaultFont = Font::Default();
          owner = defaultFont;
        }
        // Without a font the item is skipped before it adds any vertices, so the runs stay
        // contiguous.
        if (!owner) continue;
        font = owner.get();
        _scratchQuads.clear();
        font->Layout(std::string_view(_textStore).substr(t.textOffset, t.textLength), t.style.size,
                     t.style.align, t.style.verticalAlign, _scratchQuads);
        TextVertices(
            _scratchQuads, ToBytes(t.style.color), OutlineDistance(*font, t.style.outline),
            [&](float x, float y) { return t.anchor + right * x + up * y; }, _scratchVertices);
      } else {
        // Ribbon: one quad per segment, its edges widened along the side direction of each point.
        const WorldRibbon& r = _ribbons[item.index];
        const Vector3* p = _ribbonPoints.data() + r.first;
        auto sideAt = [&](std::size_t i) {
          // The direction at a point runs from its previous to its next neighbour, clamped at the
          // ends: point 2 uses p[3] - p[1], point 0 uses p[1] - p[0]. Both segments meeting at a
          // point get the same side vector, so their edges join without a gap.
          const Vector3 along = p[std::min(i + 1, r.count - 1)] - p[i > 0 ? i - 1 : 0];
          return Vector3::Cross(forward, along).Normalized();
        };
        for (std::size_t i = 0; i + 1 < r.count; ++i) {
          // Half the width goes to each side: a width of 0.4 moves the edges 0.2 away from the
          // point.
          const Vector3 s0 = sideAt(i) * (_ribbonWidths[r.first + i] * 0.5f);
          const Vector3 s1 = sideAt(i + 1) * (_ribbonWidths[r.first + i + 1] * 0.5f);
          const Rgba8 c0 = ToBytes(_ribbonColors[r.first + i]);
          const Rgba8 c1 = ToBytes(_ribbonColors[r.first + i + 1]);
          // Local y runs from -1 to 1 across the ribbon whatever its width, so the softness of
          // 0.45 is relative to that width. Local x stays 0 against a half size of 1e6, which
          // keeps the shape's ends far away, so the joints between segments are not softened. Each
          // end carries the colour of its own point.
          _scratchVertices.push_back(
              Vertex(p[i] - s0, 0, 0, c0, 0, -1, 1e6f, 1, SpriteMode::RoundedRect, 0, 0.45f, 0));
          _scratchVertices.push_back(
              Vertex(p[i + 1] - s1, 0, 0, c1, 0, -1, 1e6f, 1, SpriteMode::RoundedRect, 0, 0.45f, 0));
          _scratchVertices.push_back(
              Vertex(p[i + 1] + s1, 0, 0, c1, 0, 1, 1e6f, 1, SpriteMode::RoundedRect, 0, 0.45f, 0));
          _scratchVertices.push_back(
              Vertex(p[i] + s0, 0, 0, c0, 0, 1, 1e6f, 1, SpriteMode::RoundedRect, 0, 0.45f, 0));
        }
      }
      // Shapes and ribbons have no font and can share a run with text beside them in depth order.
      AddToRuns(_scratchRuns, first, _scratchVertices.size() - first, font, WhiteTexture, font == nullptr);
    }
    DrawRuns(device, SpriteSpace::World, _scratchVertices, _scratchRuns);
  }

  // Screen quads are not sorted; what was queued later covers what was queued earlier.
  DrawRuns(device, SpriteSpace::Screen, _screenVertices, _screenRuns);
  (void)width;
}

void RenderQueue::RenderFrame(RenderDevice& device, const CameraView& camera, const SceneLighting& lighting,
                              int width, int height) const {
  FrameSetup setup;
  // A size of at least 1 x 1 keeps the aspect ratio below from dividing by zero.
  setup.width = std::max(1, width);
  setup.height = std::max(1, height);
  // The width is converted to float first, so 720 x 1280 gives 0.5625 rather than an integer 0.
  const Matrix4x4 viewProjection = camera.ViewProjection(static_cast<float>(setup.width) / setup.height);
  std::copy(viewProjection.m.begin(), viewProjection.m.end(), setup.viewProjection);
  setup.cameraPosition[0] = camera.position.x;
  setup.cameraPosition[1] = camera.position.y;
  setup.cameraPosition[2] = camera.position.z;
  const Color top = camera.backgroundTop, bottom = camera.backgroundBottom;
  const float topRgba[4] = {top.r, top.g, top.b, top.a},
              bottomRgba[4] = {bottom.r, bottom.g, bottom.b, bottom.a};
  std::copy(topRgba, topRgba + 4, setup.clearTop);
  std::copy(bottomRgba, bottomRgba + 4, setup.clearBottom);
  const Vector3 l = lighting.direction.Normalized();
  setup.lightDirection[0] = l.x;
  setup.lightDirection[1] = l.y;
  setup.lightDirection[2] = l.z;
  setup.lightColor[0] = lighting.color.r;
  setup.lightColor[1] = lighting.color.g;
  setup.lightColor[2] = lighting.color.b;
  setup.ambientColor[0] = lighting.ambient.r;
  setup.ambientColor[1] = lighting.ambient.g;
  setup.ambientColor[2] = lighting.ambient.b;
  // BeginFrame has to come first, as it clears the frame and resets the stats that the draws in
  // Submit add to.
  device.BeginFrame(setup);
  Submit(device, camera, setup.width, setup.height);
  device.EndFrame();
}

}  // namespace Platform
