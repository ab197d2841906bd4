#include "platform/resources/Image.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "platform/log/Log.h"

namespace Platform {

namespace {
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void Refuse(const std::string& name, const std::string& reason) {
  Log::Error("Resources", "Cannot read picture \"" + name + "\": " + reason);
}

// True when every chunk after the signature lies inside the bytes. The decoder sizes its buffers
// from the lengths chunks claim, so a forged length would otherwise cost gigabytes before the
// missing data is noticed.
bool ChunksFitInside(std::span<const std::uint8_t> bytes) {
  std::size_t at = sizeof kPngSignature;
  while (at < bytes.size()) {
    if (bytes.size() - at < 12) return false;  // length, type and checksum at least
    const std::size_t length = (std::size_t{bytes[at]} << 24) | (std::size_t{bytes[at + 1]} << 16) |
                               (std::size_t{bytes[at + 2]} << 8) | std::size_t{bytes[at + 3]};
    if (length > bytes.size() - at - 12) return false;
    const bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
    at += 12 + length;
    if (end) break;
  }
  return true;
}
}  // namespace

Image::Image(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : _width(width), _height(height), _rgba(std::move(rgba)) {
  SetName(std::move(name));
  if (width <= 0 || height <= 0 ||
      _rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    _width = _height = 0;
    _rgba.clear();
  }
}

std::shared_ptr<Image> Image::DecodePng(std::string name, std::span<const std::uint8_t> bytes) {
  // Only the PNG decoder is let near outside bytes: pictures are PNG, and stb's other decoders would
  // otherwise accept whatever a renamed file holds.
  if (bytes.size() < sizeof kPngSignature ||
      std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
    Refuse(name, "not a PNG file");
    return nullptr;
  }
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    Refuse(name, "file too large");
    return nullptr;
  }
  if (!ChunksFitInside(bytes)) {
    Refuse(name, "a chunk claims more bytes than the file holds");
    return nullptr;
  }
  const int size = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (stbi_info_from_memory(bytes.data(), size, &width, &height, &channels) == 0) {
    Refuse(name, stbi_failure_reason() ? stbi_failure_reason() : "unreadable header");
    return nullptr;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Refuse(name, std::to_string(width) + " x " + std::to_string(height) + " pixels is outside 1 to " +
                     std::to_string(kMaxSide) + " a side");
    return nullptr;
  }
  // stb's flag for flipping is process-wide state; flip here instead.
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 4);
  if (decoded == nullptr) {
    Refuse(name, stbi_failure_reason() ? stbi_failure_reason() : "undecodable data");
    return nullptr;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> rgba(rowBytes * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    // The file stores the top row first; ours is the bottom row first.
    std::memcpy(rgba.data() + static_cast<std::size_t>(height - 1 - row) * rowBytes,
                decoded + static_cast<std::size_t>(row) * rowBytes, rowBytes);
  }
  stbi_image_free(decoded);
  return std::make_shared<Image>(std::move(name), width, height, std::move(rgba));
}

Color Image::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
  const std::uint8_t* p = _rgba.data() + (static_cast<std::size_t>(y) * _width + x) * 4;
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

}  // namespace Platform
