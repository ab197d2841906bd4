/*
 * Turns a TrueType file into one signed-distance atlas plus metrics, then lays out UTF-8 text as
 * quads that sample it. Load reads the bytes and hands them to Bake, which must succeed before a
 * font is given out, since lookups rely on the '?' glyph it checks for. Metrics are stored in em,
 * where one em is ascent minus descent, and scaled by the requested size only during layout.
 * Layout and Measure share Walk, so measured and drawn text agree. After baking, only the
 * per-device texture cache changes.
 */
#include "platform/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"

namespace Platform {
namespace {

// Glyphs are baked at this pixel height; the distance field spreads over Padding pixels each side.
constexpr float BakePixelHeight = 56.0f;
constexpr int Padding = 7;
constexpr unsigned char OnEdge = 128;
// Chosen so the field falls from 128 at the edge to 0 exactly Padding pixels outside: 128 - 7 *
// (128 / 7) = 0.
constexpr float DistanceScale = 128.0f / Padding;  // distance units per pixel
constexpr int AtlasSide = 1024;

// Printable ASCII plus a few signs a game shows.
std::vector<char32_t> BakedCodepoints() {
  std::vector<char32_t> codepoints;
  for (char32_t c = 32; c < 127; ++c) codepoints.push_back(c);
  for (char32_t c : {U'×', U'€', U'£', U'°', U'…', U'·', U'—', U'é', U'è', U'ü', U'ö', U'ä', U'⚙'})
    codepoints.push_back(c);
  return codepoints;
}

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes decode as U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& i) {
  const auto c = static_cast<unsigned char>(text[i++]);
  if (c < 0x80) return c;
  // Counts the continuation bytes from the lead byte; a stray continuation byte (0x80 to 0xBF)
  // gives -1. The mask below then keeps the lead's payload bits. For E2 82 AC: 0xE2 & 0x0F = 2,
  // then (2 << 6) | 2 = 130, then (130 << 6) | 0x2C = 0x20AC, the euro sign.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so it is decoded on its own next: E2 followed by 'A'
    // gives U+FFFD, then 'A'.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

struct Font::FontInfo {
  stbtt_fontinfo info;
  float scale = 1;  // font units to bake pixels
};

// Defined here because unique_ptr needs the complete FontInfo to delete it, and the header only
// declares that type.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("[Font] Cannot open font file " + path);
    return nullptr;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::shared_ptr<Font> font(new Font());
  if (!font->Bake(std::move(bytes), path)) return nullptr;
  return font;
}

std::shared_ptr<Font> Font::Default() {
  // The initializer runs once, so a null result is kept too and a later call does not search
  // again.
  static std::shared_ptr<Font> font = [] {
    const char* candidates[] = {
#ifdef ZV_ASSETS_DIR
        ZV_ASSETS_DIR "/fonts/DejaVuSans-Bold.ttf",
#endif
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const char* path : candidates) {
      if (std::ifstream(path).good()) return Load(path);
    }
    Log::Error("[Font] No default font: install fonts-dejavu-core");
    return std::shared_ptr<Font>();
  }();
  return font;
}

bool Font::Bake(std::vector<unsigned char> fileBytes, const std::string& path) {
  // stb keeps a pointer into these bytes and Kerning still reads through it later, so they are
  // stored before stbtt_InitFont and must stay unchanged for the font's life.
  _file = std::move(fileBytes);
  _info = std::make_unique<FontInfo>();
  const int offset = _file.empty() ? -1 : stbtt_GetFontOffsetForIndex(_file.data(), 0);
  if (offset < 0 || stbtt_InitFont(&_info->info, _file.data(), offset) == 0) {
    Log::Error("[Font] Not a TrueType font: " + path);
    return false;
  }
  stbtt_fontinfo& info = _info->info;
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  if (ascent - descent <= 0) {
    Log::Error("[Font] Font without vertical metrics: " + path);
    return false;
  }
  // One em of our layout is the line height ascent - descent, so a size is a line height.
  const float unitsPerEm = static_cast<float>(ascent - descent);
  // With ascent 1600, descent -400 and line gap 200, an em is 2000 units: the scale is 0.028,
  // _ascent 0.8, _descent -0.2 and _lineHeight 1.1.
  _info->scale = BakePixelHeight / unitsPerEm;
  _ascent = ascent / unitsPerEm;
  _descent = descent / unitsPerEm;
  _lineHeight = (ascent - descent + lineGap) / unitsPerEm;
  // Divided by 255 because a shader samples the bytes as 0..1: 128 / 7 * 56 / 255 is about 4.02
  // per em.
  _distancePerEm = DistanceScale * BakePixelHeight / 255.0f;

  struct Baked {
    char32_t codepoint;
    int w, h, xoff, yoff;
    unsigned char* pixels;
  };
  std::vector<Baked> baked;
  for (char32_t cp : BakedCodepoints()) {
    // Codepoints the font lacks are left out so that Find falls back to '?'. The space is kept
    // regardless, as text needs its advance.
    if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0 && cp != U' ') continue;
    Baked b{cp, 0, 0, 0, 0, nullptr};
    b.pixels = stbtt_GetCodepointSDF(&info, _info->scale, static_cast<int>(cp), Padding, OnEdge,
                                     DistanceScale, &b.w, &b.h, &b.xoff, &b.yoff);
    baked.push_back(b);
  }
  // Shelf packing, tallest first.
  std::vector<std::size_t> order(baked.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices rather than the glyphs, so places stays parallel to baked.
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return baked[a].h > baked[b].h; });
  struct Place {
    int x = 0, y = 0;
  };
  std::vector<Place> places(baked.size());
  // One empty pixel around each glyph keeps smooth filtering from picking up its neighbour.
  int x = 1, y = 1, shelf = 0;
  for (std::size_t i : order) {
    if (baked[i].pixels == nullptr) continue;
    // At x = 1000 a glyph 30 wide would need 1031 pixels, so it opens a new shelf below the
    // tallest glyph of the current one.
    if (x + baked[i].w + 1 > AtlasSide) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    places[i] = {x, y};
    x += baked[i].w + 1;
    shelf = std::max(shelf, baked[i].h);
  }
  _atlasWidth = AtlasSide;
  _atlasHeight = 1;
  while (_atlasHeight < y + shelf + 1) _atlasHeight *= 2;
  _atlas.assign(static_cast<std::size_t>(_atlasWidth) * _atlasHeight, 0);

  const float pxToEm = 1.0f / BakePixelHeight;
  for (std::size_t i = 0; i < baked.size(); ++i) {
    const Baked& b = baked[i];
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(b.codepoint), &advance, &bearing);
    g.advance = advance * _info->scale * pxToEm;
    // A glyph without an outline, such as the space, has no bitmap: it keeps its advance and stays
    // invisible.
    if (b.pixels != nullptr) {
      for (int row = 0; row < b.h; ++row) {
        std::copy(
            b.pixels + row * b.w, b.pixels + (row + 1) * b.w,
            _atlas.begin() + static_cast<std::ptrdiff_t>((places[i].y + row) * _atlasWidth + places[i].x));
      }
      stbtt_FreeSDF(b.pixels, nullptr);
      g.visible = true;
      g.x0 = b.xoff * pxToEm;
      g.x1 = (b.xoff + b.w) * pxToEm;
      g.y1 = -b.yoff * pxToEm;  // stb's offsets run downwards from the baseline
      g.y0 = -(b.yoff + b.h) * pxToEm;
      g.u0 = static_cast<float>(places[i].x) / _atlasWidth;
      g.u1 = static_cast<float>(places[i].x + b.w) / _atlasWidth;
      g.v0 = static_cast<float>(places[i].y + b.h) / _atlasHeight;  // bottom edge of the glyph
      g.v1 = static_cast<float>(places[i].y) / _atlasHeight;        // top edge
    }
    _glyphs[b.codepoint] = g;
  }
  // Find dereferences the '?' entry without checking it, so a font lacking it is refused here.
  if (_glyphs.find(U'?') == _glyphs.end()) {
    Log::Error("[Font] Font has no printable characters: " + path);
    return false;
  }
  // Codes without a glyph, control characters included, point at '?'. The pointers hold because
  // unordered_map never moves its elements.
  for (char32_t cp = 0; cp < _asciiGlyphs.size(); ++cp) {
    auto it = _glyphs.find(cp);
    _asciiGlyphs[cp] = &(it != _glyphs.end() ? it : _glyphs.find(U'?'))->second;
  }
  // 95 characters give 9025 pairs; 'A' then 'V' sits at 33 * 95 + 54 = 3189.
  const std::size_t count = LastAscii - FirstAscii + 1;
  _asciiKerning.resize(count * count);
  for (char32_t left = FirstAscii; left <= LastAscii; ++left) {
    for (char32_t right = FirstAscii; right <= LastAscii; ++right) {
      _asciiKerning[(left - FirstAscii) * count + (right - FirstAscii)] =
          stbtt_GetCodepointKernAdvance(&info, static_cast<int>(left), static_cast<int>(right)) *
          _info->scale / BakePixelHeight;
    }
  }
  return true;
}

const Font::Glyph& Font::Find(char32_t codepoint) const {
  if (codepoint < _asciiGlyphs.size() && _asciiGlyphs[codepoint] != nullptr) return *_asciiGlyphs[codepoint];
  auto it = _glyphs.find(codepoint);
  if (it == _glyphs.end()) it = _glyphs.find(U'?');
  return it->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
  if (left >= FirstAscii && left <= LastAscii && right >= FirstAscii && right <= LastAscii &&
      !_asciiKerning.empty()) {
    const std::size_t count = LastAscii - FirstAscii + 1;
    return _asciiKerning[(left - FirstAscii) * count + (right - FirstAscii)];
  }
  // Pairs with a character outside printable ASCII are looked up in the font on each call.
  return stbtt_GetCodepointKernAdvance(&_info->info, static_cast<int>(left), static_cast<int>(right)) *
         _info->scale / BakePixelHeight;
}

// Two passes over the text: centred and right-aligned lines need their width before their first
// quad can be placed. Both must add kerning and advances identically, or lines would sit off their
// anchor.
template <class Emit>
Font::Extent Font::Walk(std::string_view text, float size, TextAlign align, TextVerticalAlign verticalAlign,
                        Emit&& emit) const {
  // First pass: width of each line (kept from call to call: text is laid out every frame).
  thread_local std::vector<float> widths;
  // Starting with one line makes lineStart(0) valid for empty text, which measures one line high
  // and zero wide. Widths are in em until multiplied by size.
  widths.assign(1, 0.0f);
  {
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
      const char32_t cp = NextCodepoint(text, i);
      if (cp == U'\n') {
        widths.push_back(0.0f);
        // No kerning across a line break.
        previous = 0;
        continue;
      }
      if (previous != 0) widths.back() += Kerning(previous, cp);
      widths.back() += Find(cp).advance;
      previous = cp;
    }
  }
  Extent extent;
  for (float w : widths) extent.width = std::max(extent.width, w * size);
  const auto lines = static_cast<float>(widths.size());
  // With the metrics 0.8, -0.2 and 1.1, two lines at size 20 are (1 + 1.1) * 20 = 42 high.
  extent.height = (_ascent - _descent + (lines - 1.0f) * _lineHeight) * size;

  float top = 0.0f;  // top of the block relative to the anchor
  switch (verticalAlign) {
    case TextVerticalAlign::Top:
      top = 0.0f;
      break;
    case TextVerticalAlign::Middle:
      top = extent.height * 0.5f;
      break;
    case TextVerticalAlign::Bottom:
      top = extent.height;
      break;
  }
  std::size_t line = 0;
  // y points up, so the baseline lies below the top. For that 42-high block in the middle, top is
  // 21 and the baselines are 5 and -17, which puts the bottom at -21.
  float baseline = top - _ascent * size;
  auto lineStart = [&](std::size_t index) {
    const float w = widths[index] * size;
    return align == TextAlign::Left ? 0.0f : align == TextAlign::Center ? -0.5f * w : -w;
  };
  float pen = lineStart(0);
  char32_t previous = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = NextCodepoint(text, i);
    if (cp == U'\n') {
      ++line;
      baseline -= _lineHeight * size;
      pen = lineStart(line);
      previous = 0;
      continue;
    }
    if (previous != 0) pen += Kerning(previous, cp) * size;
    const Glyph& g = Find(cp);
    if (g.visible) {
      emit(TextQuad{pen + g.x0 * size, baseline + g.y0 * size, pen + g.x1 * size, baseline + g.y1 * size,
                    g.u0, g.v0, g.u1, g.v1});
    }
    // Invisible glyphs move the pen too; that is how spaces take up room.
    pen += g.advance * size;
    previous = cp;
  }
  return extent;
}

Font::Extent Font::Layout(std::string_view text, float size, TextAlign align, TextVerticalAlign verticalAlign,
                          std::vector<TextQuad>& out) const {
  return Walk(text, size, align, verticalAlign, [&out](const TextQuad& q) { out.push_back(q); });
}

Font::Extent Font::Measure(std::string_view text, float size) const {
  // Alignment moves quads but not the extent, so the values passed here do not matter.
  return Walk(text, size, TextAlign::Left, TextVerticalAlign::Top, [](const TextQuad&) {});
}

TextureId Font::TextureOn(RenderDevice& device) {
  // Keyed by serial rather than address, since a new device could reuse a destroyed one's address.
  auto it = _textures.find(device.Serial());
  if (it != _textures.end()) return it->second;
  // Rows go up top-first, so v = 0 is the atlas' top row, which is why a glyph's v0 (bottom) is
  // larger than its v1.
  const TextureId id = device.CreateTexture(_atlasWidth, _atlasHeight, 1, _atlas.data(), true);
  _textures[device.Serial()] = id;
  return id;
}

}  // namespace Platform
