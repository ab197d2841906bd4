#include "platform/backends/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/log/Log.h"

namespace Platform {

namespace {
// SDL_mixer keeps one global output, so only one device may be open at a time.
bool deviceOpen = false;
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;
// Pitches are cached in steps of 1 %: finer steps are not heard and would fill the cache.
constexpr int kPitchSteps = 100;
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;

// ALSA prints every failed probe of a missing sound card to standard error ("ALSA lib
// confmisc.c:…", eight lines a start); SDL loads the library on its own, so its error handler is
// set through the same shared object before SDL opens it. Without ALSA there is nothing to quiet.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  static const bool quieted = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set == nullptr) return false;
    set(IgnoreAlsaError);
    return true;  // the library stays loaded: SDL uses the same one
  }();
  (void)quieted;
}

// Maps 0..1 onto the mixer's integer scale, where MIX_MAX_VOLUME is 128: 0.5 gives 64, and 1.7 is
// held at 128.
int ToMixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

struct SdlAudioDevice::Impl {
  // For a resampled clip the chunk only points into samples, so the two must live and die
  // together.
  struct Converted {
    Mix_Chunk* chunk = nullptr;
    std::vector<Uint8> samples;  // owns the buffer of a resampled chunk (empty for the base one)
  };
  struct ClipEntry {
    // Weak, so the cache does not keep a clip alive; once it expires the entry may be pruned.
    std::weak_ptr<const AudioClip> clip;
    // The key is the pitch in hundredths: 100 is the clip as recorded, 150 is one and a half times
    // as fast.
    std::map<int, Converted> byPitch;
  };

  int frequency = 0;
  int outChannels = 0;
  Uint16 format = 0;
  // The serial of the last voice started on each channel, 0 where none has been; its size is the
  // channel count.
  std::vector<std::uint64_t> channelSerial;
  std::map<std::uint64_t, ClipEntry> clips;
  std::uint64_t nextSerial = 1;
  int playsSincePrune = 0;

  ~Impl() {
    Mix_HaltChannel(-1);
    for (auto& [serial, entry] : clips) FreeEntry(entry);
  }

  // A chunk made by Mix_QuickLoad_RAW does not own its buffer, so the samples go only with the
  // clear below, after every chunk is freed.
  static void FreeEntry(ClipEntry& entry) {
    // Mix_FreeChunk halts any channel still playing the chunk before the buffer goes.
    for (auto& [pitch, converted] : entry.byPitch) Mix_FreeChunk(converted.chunk);
    entry.byPitch.clear();
  }

  // Drops the chunks of clips nobody else holds any more. Freeing a chunk stops its channel, so a
  // clip has to be held for as long as it should be heard.
  void PruneReleasedClips() {
    for (auto it = clips.begin(); it != clips.end();) {
      if (it->second.clip.expired()) {
        FreeEntry(it->second);
        it = clips.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Returns the cached chunk for this clip and pitch, making it on first use. A failure gives null
  // and stores no chunk, so the next call tries again.
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, int pitchKey) {
    ClipEntry& entry = clips[clip->Serial()];
    // A new entry's empty weak pointer also counts as expired, so this fills it in.
    if (entry.clip.expired()) entry.clip = clip;
    if (auto it = entry.byPitch.find(pitchKey); it != entry.byPitch.end()) return it->second.chunk;

    if (pitchKey == kPitchSteps) {
      auto bytes = clip->FileBytes();
      SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      // The 1 makes the mixer close the stream, on failure too. The chunk gets its own decoded
      // buffer and does not need the file bytes afterwards.
      Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
      if (chunk == nullptr) {
        Log::Error("[Audio] Cannot convert sound \"" + clip->GetName() +
                   "\" for the output: " + Mix_GetError());
        return nullptr;
      }
      entry.byPitch[pitchKey].chunk = chunk;
      return chunk;
    }
    // Recurses one level at most, since this key takes the branch above.
    Mix_Chunk* base = ChunkFor(clip, kPitchSteps);
    if (base == nullptr) return nullptr;
    Converted converted;
    converted.samples = Resample(*base, static_cast<double>(pitchKey) / kPitchSteps);
    if (converted.samples.empty()) return nullptr;
    converted.chunk =
        Mix_QuickLoad_RAW(converted.samples.data(), static_cast<Uint32>(converted.samples.size()));
    if (converted.chunk == nullptr) return nullptr;
    // Re-find: the recursive call above may have inserted into the map.
    auto& slot = clips[clip->Serial()].byPitch[pitchKey];
    // Moving the vector keeps its buffer at the same address, so the chunk's pointer stays good.
    slot = std::move(converted);
    return slot.chunk;
  }

  // Linear resampling of the output-format chunk (signed 16-bit, interleaved): playing it at the
  // output rate sounds the clip at the pitch, and lasts its length divided by the pitch.
  std::vector<Uint8> Resample(const Mix_Chunk& base, double pitch) const {
    const auto* in = reinterpret_cast<const Sint16*>(base.abuf);
    // A stereo frame takes 4 bytes, so 4000 bytes are 1000 frames.
    const std::size_t frames = base.alen / (sizeof(Sint16) * outChannels);
    if (frames == 0) return {};
    // 1000 frames become 500 at pitch 2.0 and 2000 at 0.5. A very short clip that rounds down to 0
    // still gets one frame.
    const auto outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(frames) / pitch));
    std::vector<Uint8> out(std::max<std::size_t>(outFrames, 1) * sizeof(Sint16) * outChannels);
    auto* o = reinterpret_cast<Sint16*>(out.data());
    for (std::size_t i = 0; i < std::max<std::size_t>(outFrames, 1); ++i) {
      const double position = static_cast<double>(i) * pitch;
      // At pitch 1.5, output frame 1 lies at 1.5: halfway between input frames 1 and 2. Both
      // indices stop at the last frame, so the tail repeats it instead of reading past the end.
      const std::size_t i0 = std::min(static_cast<std::size_t>(position), frames - 1);
      const std::size_t i1 = std::min(i0 + 1, frames - 1);
      const double t = position - static_cast<double>(i0);
      for (int c = 0; c < outChannels; ++c) {
        const double a = in[i0 * outChannels + c];
        const double b = in[i1 * outChannels + c];
        o[i * outChannels + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
      }
    }
    return out;
  }

  // Finds an idle channel, doubling the pool when all are busy: 32, 64, 128, then 256. Returns -1
  // once the limit is reached.
  int FreeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) return channel;
    // An argument of -1 only asks for the count and changes nothing.
    const int current = Mix_AllocateChannels(-1);
    if (current >= kMaxChannels) return -1;
    const int grown = Mix_AllocateChannels(std::min(current * 2, kMaxChannels));
    channelSerial.resize(static_cast<std::size_t>(grown), 0);
    return Mix_GroupAvailable(-1);
  }

  // True while no newer voice has started on the channel, even if the sound has already ended.
  // Rejecting negative channels matters, because -1 means every channel to the mixer.
  bool Owns(AudioVoice voice) const {
    return voice.IsValid() && voice.channel >= 0 &&
           static_cast<std::size_t>(voice.channel) < channelSerial.size() &&
           channelSerial[static_cast<std::size_t>(voice.channel)] == voice.serial;
  }
};

SdlAudioDevice::SdlAudioDevice() : _impl(std::make_unique<Impl>()) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int frequency) {
  if (deviceOpen) {
    Log::Warning("[Audio] An SDL audio device is already open; not opening another");
    return nullptr;
  }
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // Why, for --verbose; the audio system says once that the game plays without sound.
    Log::Information(std::string("[Audio] No audio output: ") + SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Information(std::string("[Audio] No audio output: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
  Impl& impl = *device->_impl;
  int channels = 0;
  Mix_QuerySpec(&impl.frequency, &impl.format, &channels);
  impl.outChannels = channels;
  impl.channelSerial.assign(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
  deviceOpen = true;
  Log::Information("[Audio] Output opened: " + device->Name() + ", " + std::to_string(impl.frequency) +
                   " Hz");
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  _impl.reset();  // frees every chunk while the mixer is still open
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

std::string SdlAudioDevice::Name() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::string("SDL_mixer (") + (driver ? driver : "no driver") + ")";
}

AudioVoice SdlAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch,
                                bool loop) {
  if (clip == nullptr) return {};
  if (++_impl->playsSincePrune >= 64) {
    _impl->playsSincePrune = 0;
    _impl->PruneReleasedClips();
  }
  const float clamped = std::clamp(std::isfinite(pitch) ? pitch : 1.0f, kMinPitch, kMaxPitch);
  // 1.234 becomes key 123; the clamp keeps keys within 1..800.
  const int pitchKey = std::max(1, static_cast<int>(std::lround(clamped * kPitchSteps)));
  Mix_Chunk* chunk = _impl->ChunkFor(clip, pitchKey);
  if (chunk == nullptr) return {};
  const int channel = _impl->FreeChannel();
  if (channel < 0) {
    Log::Warning("[Audio] Every channel is busy; \"" + clip->GetName() + "\" is not played");
    return {};
  }
  // The volume goes on before the start, so no buffer is mixed at the channel's old volume.
  Mix_Volume(channel, ToMixerVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Warning("[Audio] Cannot play \"" + clip->GetName() + "\": " + Mix_GetError());
    return {};
  }
  // Taken only after a successful start, so a failed one leaves the channel's old serial in place.
  const std::uint64_t serial = _impl->nextSerial++;
  _impl->channelSerial[static_cast<std::size_t>(channel)] = serial;
  return {channel, serial};
}

void SdlAudioDevice::Stop(AudioVoice voice) {
  if (_impl->Owns(voice)) Mix_HaltChannel(voice.channel);
}

void SdlAudioDevice::SetVolume(AudioVoice voice, float volume) {
  if (_impl->Owns(voice)) Mix_Volume(voice.channel, ToMixerVolume(volume));
}

bool SdlAudioDevice::IsPlaying(AudioVoice voice) const {
  return _impl->Owns(voice) && Mix_Playing(voice.channel) != 0;
}

void SdlAudioDevice::StopAll() {
  Mix_HaltChannel(-1);
}

int SdlAudioDevice::OutputFrequency() const {
  return _impl->frequency;
}

int SdlAudioDevice::ChannelCount() const {
  return static_cast<int>(_impl->channelSerial.size());
}

std::unique_ptr<AudioDevice> OpenSdlAudio() {
  return SdlAudioDevice::Open();
}

}  // namespace Platform
