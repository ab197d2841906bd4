#pragma once
// Sprite: what a user-interface image shows. Either a picture (RGBA pixels, loaded from a PNG) or
// a pure shape (a colour and a corner radius drawn by the shader), so menus need no bitmap art.
// Sprites are shared assets; images tint them with their own colour.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/Asset.h"

namespace Platform {

class Image;

class Sprite : public Asset {
 public:
  static constexpr std::string_view KindName = "Sprite";
  /// A shape sprite: a rounded rectangle of this colour (radius in canvas units; 0 for sharp corners).
  static std::shared_ptr<Sprite> Shape(Color color, float cornerRadius = 0.0f, std::string name = {});
  /// A picture sprite from RGBA pixels, rows top-first. Null, after logging, when sizes disagree.
  static std::shared_ptr<Sprite> FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                            std::string name = {});
  /// A picture sprite of an image (pictures loaded by the resources, rows bottom first).
  static std::shared_ptr<Sprite> FromImage(const Image& image);
  /// A picture sprite from a PNG file. Null, after logging why, when it cannot be read.
  static std::shared_ptr<Sprite> LoadPng(const std::string& path);

  Color color = Color::White();  ///< multiplied with the picture (or the shape's fill)
  float cornerRadius = 0.0f;     ///< rounded corners, canvas units
  bool smooth = true;            ///< linear filtering of the picture (off for pixel art)

  bool HasPicture() const { return _width > 0; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::vector<std::uint8_t>& Pixels() const { return _rgba; }

  /// The picture's texture on the device (uploaded on first use); the white texture for shapes.
  TextureId TextureOn(RenderDevice& device);

 private:
  int _width = 0;
  int _height = 0;
  std::vector<std::uint8_t> _rgba;
  std::unordered_map<std::uint64_t, TextureId> _textures;  // by device serial
};

}  // namespace Platform
