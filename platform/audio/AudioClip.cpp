#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/log/Log.h"

namespace Platform {

namespace {
std::atomic<std::uint64_t> nextSerial{1};

std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// SDL's reader allocates whatever a chunk header claims, so a broken or hostile file could ask for
// gigabytes. Every chunk must fit in the bytes we actually have before SDL sees them.
bool ChunksFit(std::span<const std::uint8_t> bytes, std::string& reason) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    reason = "not a WAV file";
    return false;
  }
  bool format = false, data = false;
  std::size_t offset = 12;
  while (offset + 8 <= bytes.size()) {
    const std::string id(reinterpret_cast<const char*>(bytes.data() + offset), 4);
    const std::uint32_t size = ReadU32(bytes.data() + offset + 4);
    const std::size_t left = bytes.size() - offset - 8;
    if (size > left) {
      reason = "chunk \"" + id + "\" claims " + std::to_string(size) + " bytes, the file has " +
               std::to_string(left) + " left";
      return false;
    }
    format |= id == "fmt ";
    data |= id == "data";
    offset += 8 + static_cast<std::size_t>(size) + (size & 1u);  // chunks are padded to even sizes
  }
  if (!format || !data) {
    reason = format ? "no sample data" : "no format chunk";
    return false;
  }
  return true;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    Log::Error("[Audio] Cannot read sound \"" + name + "\": the file is empty");
    return nullptr;
  }
  if (std::string reason; !ChunksFit(bytes, reason)) {
    Log::Error("[Audio] Cannot read sound \"" + name + "\": " + reason);
    return nullptr;
  }
  // SDL's WAV reader needs no open audio device, so clips load the same way headless.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) {
    Log::Error("[Audio] Cannot read sound \"" + name + "\": " + SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec wav{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(stream, 1, &wav, &samples, &length) == nullptr) {
    Log::Error("[Audio] Cannot read sound \"" + name + "\": " + SDL_GetError());
    return nullptr;
  }
  SDL_FreeWAV(samples);
  const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
  if (wav.freq <= 0 || bytesPerFrame <= 0) {
    Log::Error("[Audio] Cannot read sound \"" + name + "\": no sample rate or channels");
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->SetName(std::move(name));
  clip->_file.assign(bytes.begin(), bytes.end());
  clip->_frequency = wav.freq;
  clip->_channels = wav.channels;
  clip->_frames = static_cast<std::int64_t>(length / static_cast<Uint32>(bytesPerFrame));
  clip->_length = static_cast<float>(static_cast<double>(clip->_frames) / wav.freq);
  clip->_serial = nextSerial.fetch_add(1);
  return clip;
}

}  // namespace Platform
