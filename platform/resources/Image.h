#pragma once
// Image: pixels decoded from a PNG file, readable one by one. Pixel (0, 0) is the bottom-left corner,
// so row 0 is the bottom of the picture. Texture2D is the same thing under the name scene data uses.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Asset.h"

namespace Platform {

class Image : public Asset {
 public:
  /// Sides beyond this are refused before decoding, so a hostile header cannot claim hundreds of
  /// megabytes (a picture is one block per pixel: 2048 a side is four million blocks).
  static constexpr int kMaxSide = 2048;

  /// An empty image: 0 × 0, no pixels.
  Image() = default;
  /// 8-bit RGBA pixels, rows bottom first (width × height × 4 bytes).
  Image(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  /// Decodes PNG file bytes. Returns nullptr, logging the name and the reason at error level, when they
  /// are not a PNG that can be read (or the picture is larger than kMaxSide a side).
  static std::shared_ptr<Image> DecodePng(std::string name, std::span<const std::uint8_t> bytes);

  int Width() const { return _width; }
  int Height() const { return _height; }
  bool IsEmpty() const { return _width == 0 || _height == 0; }
  /// The colour at column x, row y counted from the bottom, channels 0..1; Color::Clear() outside.
  Color GetPixel(int x, int y) const;
  /// Every pixel, rows bottom first, 4 bytes (red, green, blue, alpha) a pixel.
  std::span<const std::uint8_t> Pixels32() const { return _rgba; }

 private:
  int _width = 0;
  int _height = 0;
  std::vector<std::uint8_t> _rgba;
};

using Texture2D = Image;

}  // namespace Platform
