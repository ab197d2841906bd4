#pragma once
// AudioDevice: where sources send their sounds. The SDL_mixer device plays them; the null device
// (headless runs, tests, machines without sound) only counts them. Sources keep their own notion of
// whether they are playing, so game logic behaves the same on both.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace Platform {

/// One sound being played by a device. Empty when the device could not start it.
struct AudioVoice {
  int channel = -1;
  std::uint64_t serial = 0;
  bool IsValid() const { return serial != 0; }
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  /// For logs: the backend and driver, e.g. "SDL_mixer (pulseaudio)" or "null".
  virtual std::string Name() const = 0;
  /// True when nothing is heard (the null device).
  virtual bool IsSilent() const = 0;
  /// Starts the clip at volume 0..1 and pitch (playback speed; 1 is unchanged), looping if asked.
  virtual AudioVoice Play(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch,
                          bool loop) = 0;
  /// Stops the voice; a voice that has already ended is ignored.
  virtual void Stop(AudioVoice voice) = 0;
  /// Changes the volume (0..1) of a voice that is still playing.
  virtual void SetVolume(AudioVoice voice, float volume) = 0;
  /// What the device reports for the voice (the null device: always false).
  virtual bool IsPlaying(AudioVoice voice) const = 0;
  /// Stops every voice.
  virtual void StopAll() = 0;
};

}  // namespace Platform
