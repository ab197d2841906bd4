#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <atomic>

#include "platform/log/Log.h"

namespace Platform {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}

std::shared_ptr<const AudioClip> AudioClip::FromWavBytes(std::string name,
                                                         std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    Log::Error("[Audio] Cannot read sound \"" + name + "\": the file is empty");
    return nullptr;
  }
  // SDL's WAV reader needs no open audio device, so clips load the same way headless.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) {
    Log::Error("[Audio] Cannot read sound \"" + name + "\": " + SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec spec{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(stream, 1, &spec, &samples, &length) == nullptr) {
    Log::Error("[Audio] Cannot read sound \"" + name + "\": " + SDL_GetError());
    return nullptr;
  }
  SDL_FreeWAV(samples);
  const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  if (spec.freq <= 0 || bytesPerFrame <= 0) {
    Log::Error("[Audio] Cannot read sound \"" + name + "\": no sample rate or channels");
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->_name = std::move(name);
  clip->_file.assign(bytes.begin(), bytes.end());
  clip->_frequency = spec.freq;
  clip->_channels = spec.channels;
  clip->_frames = static_cast<std::int64_t>(length / static_cast<Uint32>(bytesPerFrame));
  clip->_length = static_cast<float>(static_cast<double>(clip->_frames) / spec.freq);
  clip->_serial = nextSerial.fetch_add(1);
  return clip;
}

}  // namespace Platform
