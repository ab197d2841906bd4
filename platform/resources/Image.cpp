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

// What the chunks of a PNG file say before anything is decoded.
struct Chunks {
  std::string broken;           // why the chunks cannot be read; empty when they can
  std::uint64_t dataBytes = 0;  // the compressed picture data, every data chunk together
  int depth = 0, colorType = -1;
  bool emptyData = false;  // a data chunk of no bytes, which the decoder mishandles before any other
};

// Every chunk after the signature must lie inside the bytes. The decoder sizes its buffers from the
// lengths chunks claim, so a forged length would otherwise cost gigabytes before the missing data is
// noticed.
Chunks ReadChunks(std::span<const std::uint8_t> bytes) {
  Chunks chunks;
  std::size_t at = sizeof kPngSignature;
  while (at < bytes.size()) {
    const std::uint8_t* c = bytes.data() + at;
    // Length, type and checksum at least, then the data the length claims.
    const bool fits = bytes.size() - at >= 12;
    const std::size_t length =
        fits ? (std::size_t{c[0]} << 24) | (std::size_t{c[1]} << 16) | (std::size_t{c[2]} << 8) | c[3] : 0;
    if (!fits || length > bytes.size() - at - 12) {
      chunks.broken = "a chunk claims more bytes than the file holds";
      return chunks;
    }
    if (std::memcmp(c + 4, "IEND", 4) == 0) break;
    if (std::memcmp(c + 4, "IDAT", 4) == 0) {
      chunks.dataBytes += length;
      chunks.emptyData = chunks.emptyData || length == 0;
    }
    if (std::memcmp(c + 4, "IHDR", 4) == 0 && length == 13) {
      chunks.depth = c[16];
      chunks.colorType = c[17];
    }
    at += 12 + length;
  }
  return chunks;
}

// The same file without its empty data chunks: they hold nothing, and the decoder would read through
// a null buffer on one that comes first.
std::vector<std::uint8_t> WithoutEmptyData(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> kept(bytes.begin(), bytes.begin() + sizeof kPngSignature);
  for (std::size_t at = sizeof kPngSignature; at + 12 <= bytes.size();) {
    const std::uint8_t* c = bytes.data() + at;
    const std::size_t length =
        (std::size_t{c[0]} << 24) | (std::size_t{c[1]} << 16) | (std::size_t{c[2]} << 8) | c[3];
    if (length != 0 || std::memcmp(c + 4, "IDAT", 4) != 0) kept.insert(kept.end(), c, c + 12 + length);
    if (std::memcmp(c + 4, "IEND", 4) == 0) break;
    at += 12 + length;
  }
  return kept;
}

bool DataCanHoldPixels(const Chunks& chunks, int width, int height) {
  static constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
  if (chunks.colorType < 0 || chunks.colorType > 6 || kChannels[chunks.colorType] == 0) return true;
  const std::uint64_t rowBits = std::uint64_t(width) * kChannels[chunks.colorType] * chunks.depth;
  const std::uint64_t rows = (rowBits + 7) / 8 + 1;
  return rows * std::uint64_t(height) <= chunks.dataBytes * 1032 + 4096;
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
  const Chunks chunks = ReadChunks(bytes);
  if (!chunks.broken.empty()) {
    Refuse(name, chunks.broken);
    return nullptr;
  }
  std::vector<std::uint8_t> cleaned;
  if (chunks.emptyData) {
    cleaned = WithoutEmptyData(bytes);
    bytes = cleaned;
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
  if (!DataCanHoldPixels(chunks, width, height)) {
    Refuse(name, std::to_string(chunks.dataBytes) + " bytes of data cannot hold " + std::to_string(width) +
                     " x " + std::to_string(height) + " pixels");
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
