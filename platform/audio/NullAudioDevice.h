#pragma once
// The silent device: plays nothing, counts what would have played (tests read the counts).

#include <map>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace Platform {

class NullAudioDevice final : public AudioDevice {
 public:
  std::string Name() const override { return "null"; }
  bool IsSilent() const override { return true; }
  AudioVoice Play(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch,
                  bool loop) override;
  void Stop(AudioVoice voice) override {}
  void SetVolume(AudioVoice voice, float volume) override {}
  bool IsPlaying(AudioVoice voice) const override { return false; }
  void StopAll() override {}

  /// Number of plays of the clip of this name since the device was made.
  int PlayCount(const std::string& clipName) const;
  int TotalPlays() const { return _total; }

 private:
  std::map<std::string, int> _plays;
  int _total = 0;
  std::uint64_t _nextSerial = 1;
};

}  // namespace Platform
