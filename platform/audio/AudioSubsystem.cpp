#include "platform/audio/AudioSubsystem.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/feedback/FeedbackSystem.h"
#include "platform/resources/Resources.h"

namespace Platform {

void AudioSubsystem::OnAttach(Engine& engine) {
  _engine = &engine;
  if (_open) {
    AudioSystem::Open(_open);
  } else {
    AudioSystem::Close();
  }
}

void AudioSubsystem::UseSoundList(const std::shared_ptr<SoundList>& list) {
  _bank = list ? SoundBank(*list) : SoundBank();
  if (_engine == nullptr) return;
  FeedbackSystem::Of(*_engine).SetSoundPlayer([this](const FeedbackSound& sound) {
    if (_bank.Contains(sound.clip)) {
      _bank.Play(sound.clip, sound.volume);
      return;
    }
    // Not in the list: the feedback sets' own rule, a bare name is sounds/<name>.wav.
    const std::string path =
        sound.clip.find('.') == std::string::npos ? "sounds/" + sound.clip + ".wav" : sound.clip;
    if (auto clip = Resources::LoadAudioClip(path)) {
      const float volume = std::clamp(sound.volume, 0.0f, 1.0f) * AudioMixer::Volume(AudioBus::Effects);
      if (volume > 0.0f) AudioSystem::Device().Play(clip, volume, 1.0f, false);
    }
  });
}

void AudioSubsystem::OnDetach() {
  AudioSystem::Close();
}

}  // namespace Platform
