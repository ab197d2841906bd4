#include "platform/audio/SoundBank.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Time.h"

namespace Platform {

SoundBank::SoundBank(const SoundList& list) {
  // Later entries of a name replace earlier ones, as in the list's own look-up.
  for (const SoundEntry& entry : list.sounds) _sounds[entry.name] = Sound{entry, nullptr, false, -1e300};
}

SoundBank::Sound* SoundBank::Find(std::string_view name) {
  auto it = _sounds.find(name);
  if (it == _sounds.end()) {
    if (_reportedUnknown.emplace(std::string(name), true).second) {
      Log::Warning("[SoundBank] No sound named \"" + std::string(name) + "\"");
    }
    return nullptr;
  }
  Sound& sound = it->second;
  if (!sound.loadTried) {
    sound.loadTried = true;
    sound.clip = sound.entry.LoadClip();
  }
  return &sound;
}

std::shared_ptr<AudioClip> SoundBank::GetClip(std::string_view name) {
  Sound* sound = Find(name);
  return sound ? sound->clip : nullptr;
}

bool SoundBank::Play(std::string_view name, float volumeScale) {
  Sound* sound = Find(name);
  if (sound == nullptr || sound->clip == nullptr) return false;
  const double now = Time::UnscaledTime();
  // A microsecond of slack, so a spacing of exactly n frames is not lost to float frame times.
  if (now - sound->lastStart + 1e-6 < static_cast<double>(sound->entry.minInterval)) return false;
  sound->lastStart = now;
  const float volume =
      std::clamp(sound->entry.volume * volumeScale, 0.0f, 1.0f) * AudioMixer::Volume(AudioBus::Effects);
  if (volume <= 0.0f) return false;  // sound effects are off
  AudioSystem::Device().Play(sound->clip, volume, sound->entry.pitch, false);
  return true;
}

}  // namespace Platform
