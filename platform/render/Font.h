#pragma once
// A TrueType font baked once into a signed-distance glyph atlas, so one texture draws crisp text at
// any size, on screen and in the world. Layout works without a render device (headless UI measures).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace Platform {

/// Horizontal placement of text about its anchor point.
enum class TextAlign : std::uint8_t { Left, Center, Right };
/// Vertical placement of the text block about its anchor point.
enum class TextVerticalAlign : std::uint8_t { Top, Middle, Bottom };

/// One glyph quad of laid-out text, relative to the anchor point, y up, in the units of the size
/// asked for; uv in the atlas (v = 0 at the atlas' first row).
struct TextQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

class Font {
 public:
  /// Loads and bakes a TrueType file. Null, after logging why, when the file is missing or broken.
  static std::shared_ptr<Font> Load(const std::string& path);
  /// The engine's font (DejaVu Sans Bold), loaded once; null when no copy of it is installed.
  static std::shared_ptr<Font> Default();
  ~Font();

  /// Lays out UTF-8 text (lines split at '\n') at the given size (line height in units) and appends
  /// one quad per visible glyph. Returns the size of the text block.
  struct Extent {
    float width = 0;
    float height = 0;
  };
  Extent Layout(std::string_view text, float size, TextAlign align, TextVerticalAlign verticalAlign,
                std::vector<TextQuad>& out) const;
  /// Size of the text block without producing quads.
  Extent Measure(std::string_view text, float size) const;

  /// Signed-distance width of one unit of the font size, for outline widths in the shader.
  float DistancePerEm() const { return _distancePerEm; }

  /// The atlas texture on the given device, uploaded on first use (one per device).
  TextureId TextureOn(RenderDevice& device);

  int AtlasWidth() const { return _atlasWidth; }
  int AtlasHeight() const { return _atlasHeight; }
  /// Distance values of the atlas, rows top-first (128 is the glyph edge).
  const std::vector<std::uint8_t>& AtlasPixels() const { return _atlas; }

 private:
  struct Glyph {
    float advance = 0;                     // in em (units of the font size)
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen on the baseline, em, y up
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool visible = false;
  };
  Font() = default;
  bool Bake(std::vector<unsigned char> fileBytes, const std::string& path);
  const Glyph& Find(char32_t codepoint) const;
  float Kerning(char32_t left, char32_t right) const;
  template <class Emit>
  Extent Walk(std::string_view text, float size, TextAlign align, TextVerticalAlign verticalAlign,
              Emit&& emit) const;

  struct FontInfo;
  std::unique_ptr<FontInfo> _info;
  std::vector<unsigned char> _file;
  std::unordered_map<char32_t, Glyph> _glyphs;
  // Printable ASCII, looked up on every frame's text: glyphs by code and kerning by pair, taken
  // once from the font at bake time.
  static constexpr char32_t FirstAscii = 32, LastAscii = 126;
  std::array<const Glyph*, 128> _asciiGlyphs{};
  std::vector<float> _asciiKerning;                  // [(left - FirstAscii) * count + (right - FirstAscii)]
  float _ascent = 0, _descent = 0, _lineHeight = 1;  // em
  float _distancePerEm = 0;
  int _atlasWidth = 0, _atlasHeight = 0;
  std::vector<std::uint8_t> _atlas;
  std::unordered_map<std::uint64_t, TextureId> _textures;  // by device serial
};

}  // namespace Platform
