#pragma once
// The SDL_mixer device: one mixer channel per voice, clips converted once to the output format and
// kept per pitch (SDL_mixer has no pitch of its own, so other pitches are resampled copies).
// SDL_AUDIODRIVER=dummy gives a real device that runs without a sound card.

#include <memory>

#include "platform/audio/AudioDevice.h"

namespace Platform {

class SdlAudioDevice final : public AudioDevice {
 public:
  /// Opens the output at the given rate (stereo, 16-bit). Returns nullptr, logging a warning with
  /// SDL's reason, when no output can be opened or another SDL audio device is already open.
  static std::unique_ptr<SdlAudioDevice> Open(int frequency = 44100);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  std::string Name() const override;
  bool IsSilent() const override { return false; }
  AudioVoice Play(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch,
                  bool loop) override;
  void Stop(AudioVoice voice) override;
  void SetVolume(AudioVoice voice, float volume) override;
  bool IsPlaying(AudioVoice voice) const override;
  void StopAll() override;

  /// Output sample frames per second and the number of mixer channels now allocated.
  int OutputFrequency() const;
  int ChannelCount() const;

 private:
  struct Impl;
  SdlAudioDevice();
  std::unique_ptr<Impl> _impl;
};

/// The default output, in the shape AudioSubsystem and AudioSystem::Open take.
std::unique_ptr<AudioDevice> OpenSdlAudio();

}  // namespace Platform
