/*
 * Builds sprites as bare shapes or as pictures, and uploads a picture to a render device the first
 * time it is drawn there. Picture data flows one way: LoadPng decodes a file into an Image,
 * FromImage turns its rows over, and FromPixels checks the sizes and fills the sprite. A failed
 * step gives a null pointer, so callers must test the result. The smooth flag is read at upload,
 * so set it before the first TextureOn call for a device.
 */
#include "platform/ui/Sprite.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"
#include "platform/resources/Image.h"

namespace Platform {

std::shared_ptr<Sprite> Sprite::Shape(Color color, float cornerRadius, std::string name) {
  auto sprite = std::make_shared<Sprite>();
  sprite->color = color;
  sprite->cornerRadius = cornerRadius;
  sprite->SetName(std::move(name));
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                           std::string name) {
  // Casting width first makes the whole product std::size_t, so a large picture cannot overflow
  // int. A 2x3 picture needs exactly 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    Log::Error("[Sprite] Pixels of " + name + " do not match a " + std::to_string(width) + "x" +
               std::to_string(height) + " RGBA picture");
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->_width = width;
  sprite->_height = height;
  sprite->_rgba = std::move(rgba);
  sprite->SetName(std::move(name));
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromImage(const Image& image) {
  if (image.IsEmpty()) {
    Log::Error("[Sprite] Image " + image.GetName() + " has no pixels");
    return nullptr;
  }
  // Images keep their bottom row first, sprites their top row.
  const auto pixels = image.Pixels32();
  const std::size_t row = static_cast<std::size_t>(image.Width()) * 4;
  std::vector<std::uint8_t> rgba(pixels.size());
  // With 3 rows of 2 pixels, a row is 8 bytes and source row 0 lands at byte 16, row 2 at byte 0.
  for (int y = 0; y < image.Height(); ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                rgba.begin() + static_cast<std::ptrdiff_t>((image.Height() - 1 - y) * row));
  }
  return FromPixels(image.Width(), image.Height(), std::move(rgba), image.GetName());
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("[Sprite] Cannot open picture " + path);
    return nullptr;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  // The image decoder refuses oversized or broken files (and logs why).
  const auto image = Image::DecodePng(std::filesystem::path(path).stem().string(), bytes);
  if (!image) return nullptr;
  auto sprite = FromImage(*image);
  if (sprite) sprite->SetPath(path);
  return sprite;
}

TextureId Sprite::TextureOn(RenderDevice& device) {
  if (!HasPicture()) return WhiteTexture;
  auto it = _textures.find(device.Serial());
  if (it != _textures.end()) return it->second;
  // The pixels stay in the sprite after the upload, so a device with another serial can get its
  // own texture later.
  const TextureId id = device.CreateTexture(_width, _height, 4, _rgba.data(), smooth);
  _textures[device.Serial()] = id;
  return id;
}

}  // namespace Platform
