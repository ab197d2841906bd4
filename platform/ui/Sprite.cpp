#include "platform/ui/Sprite.h"

#include <stb_image.h>

#include <filesystem>

#include "platform/log/Log.h"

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

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& path) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    Log::Error("[Sprite] Cannot read picture " + path + ": " +
               (stbi_failure_reason() ? stbi_failure_reason() : "?"));
    return nullptr;
  }
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  auto sprite = FromPixels(width, height, std::move(rgba), std::filesystem::path(path).stem().string());
  if (sprite) sprite->SetPath(path);
  return sprite;
}

TextureId Sprite::TextureOn(RenderDevice& device) {
  if (!HasPicture()) return WhiteTexture;
  auto it = _textures.find(device.Serial());
  if (it != _textures.end()) return it->second;
  const TextureId id = device.CreateTexture(_width, _height, 4, _rgba.data(), smooth);
  _textures[device.Serial()] = id;
  return id;
}

}  // namespace Platform
