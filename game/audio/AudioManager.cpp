/*
 * Plays named sounds, each through its own audio source on the manager's object, and stops timed
 * ones when their time is up. OnCreate builds the sources, the play calls start them and write to
 * the timer table, and OnFrame counts that table down. User settings reach the sound through the
 * mixer's buses, with the music track also started or stopped.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>
#include <limits>

#include "game/data/GameDataManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundList.h"
#include "platform/device/Vibration.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Time.h"

namespace {
// Taking a frame time from infinity leaves infinity, so a timer set to this never runs out.
constexpr float Open = std::numeric_limits<float>::infinity();
}

void Sound::Describe(Platform::FieldVisitor& visitor) {
  visitor.Field("name", name);
  visitor.Field("clip", clip);
  visitor.Field("volume", volume);
  visitor.Field("pitch", pitch);
  visitor.Field("loop", loop);
}

void AudioManager::OnCreate() {
  KVSingleton::OnCreate();
  // Listed sounds are appended before the loop below, so they get sources just like those entered
  // directly.
  if (soundList) {
    for (const Platform::SoundEntry& entry : soundList->sounds) {
      Sound sound;
      sound.name = entry.name;
      sound.clip = entry.LoadClip();
      sound.volume = entry.volume;
      sound.pitch = entry.pitch;
      sound.loop = entry.loop;
      sounds.push_back(std::move(sound));
    }
  }
  for (Sound& sound : sounds) {
    auto& source = GetSceneObject().AddComponent<Platform::AudioSource>();
    source.SetClip(sound.clip);
    source.SetVolume(sound.volume);
    source.SetPitch(sound.pitch);
    // The music track loops whatever its own flag says, and its separate bus lets the settings
    // mute it apart from the effects.
    source.SetLoop(sound.loop || sound.name == music);
    if (sound.name == music) source.SetBus(Platform::AudioBus::Music);
    sound.source = &source;
  }
  timers.clear();
}

Sound* AudioManager::Find(std::string_view name) {
  return const_cast<Sound*>(static_cast<const AudioManager*>(this)->Find(name));
}

const Sound* AudioManager::Find(std::string_view name) const {
  const Sound* found = nullptr;
  for (const Sound& sound : sounds) {
    if (sound.name == name) found = &sound;  // the last of a name counts
  }
  return found;
}

void AudioManager::play(std::string_view name) {
  Sound* sound = Find(name);
  // A sound already playing is left alone, along with its timer.
  if (sound == nullptr || !sound->source || sound->source->IsPlaying()) return;
  sound->source->Play();
  // Replaces any old entry; one left at 0 would make OnFrame stop the sound again.
  timers.insert_or_assign(std::string(name), Open);
}

void AudioManager::play(std::string_view name, float time, bool write) {
  if (auto it = timers.find(name); it != timers.end()) {
    // With 2 seconds left and a time of 3, write gives 3 and otherwise the sum of 5. Adding to an
    // open timer leaves it open.
    it->second = write ? time : it->second + time;
  } else {
    timers.emplace(std::string(name), time);
  }
  Sound* sound = Find(name);
  if (sound != nullptr && sound->source && !sound->source->IsPlaying()) sound->source->Play();
}

// Plays on a temporary child object with its own source, so the same sound can overlap itself. No
// timer is involved, and stop and IsPlaying do not see it.
void AudioManager::playIndependent(std::string_view name) {
  const Sound* sound = Find(name);
  if (sound == nullptr) {
    Platform::Log::Warning("[AudioManager] No sound named '" + std::string(name) + "' to play");
    return;
  }
  Platform::Engine& engine = GetSceneObject().GetEngine();
  Platform::SceneObject& player = engine.CreateSceneObject(std::string(name));
  player.GetTransform().SetParent(&GetTransform(), false);
  auto& source = player.AddComponent<Platform::AudioSource>();
  source.SetClip(sound->clip);
  source.SetVolume(sound->volume);
  source.SetPitch(sound->pitch);
  source.SetLoop(sound->loop);
  source.Play();
  // Removal is scheduled by the clip's length, so even a looping sound ends here after that time.
  engine.Destroy(player, sound->clip ? sound->clip->Length() : 0.0f);
}

void AudioManager::stop(std::string_view name) {
  Sound* sound = Find(name);
  if (sound != nullptr && sound->source) sound->source->Stop();
}

bool AudioManager::IsPlaying(std::string_view name) const {
  const Sound* sound = Find(name);
  return sound != nullptr && sound->source && sound->source->IsPlaying();
}

void AudioManager::ChangeVolume(std::string_view name, float deltaVolume) {
  Sound* sound = Find(name);
  if (sound == nullptr || !sound->source) return;
  Platform::AudioSource& source = *sound->source;
  source.SetVolume(source.GetVolume() + deltaVolume);
  // Keeps a floor under the volume: with a threshold of 0.1, lowering 0.3 by 0.25 ends at 0.1.
  // Only the source changes, so playIndependent still uses the sound's configured volume.
  if (source.GetVolume() < _minSoundThreshold) source.SetVolume(_minSoundThreshold);
}

void AudioManager::OnFrame() {
  // A snapshot: stop() may be bound to code that changes the table.
  _timerNames.clear();
  for (const auto& [name, seconds] : timers) _timerNames.push_back(name);
  const float frameTime = Platform::Time::FrameTime();
  for (const std::string& name : _timerNames) {
    auto it = timers.find(name);
    // An earlier stop in this same pass may have removed the entry.
    if (it == timers.end()) continue;
    // Clamping lands on exactly 0, which the equality test below relies on: 0.01 left and a frame
    // of 0.016 stops the sound in this frame.
    if (it->second > 0.0f) it->second = std::max(it->second - frameTime, 0.0f);
    if (it->second == 0.0f) stop(name);
  }
}

void AudioManager::OnStart() {
  // Only a game's settings: a manager on its own (a sound test bench) creates no records.
  if (auto* data = GetSceneObject().GetEngine().FindFirstObjectOfType<GameDataManager>())
    ApplySettings(data->UserSettings);
}

void AudioManager::OnDestroy() {
  // The mixer and vibration switches are shared beyond this object, so a muted setting would
  // otherwise outlive it.
  Platform::AudioMixer::Reset();
  Platform::Vibration::SetEnabled(true);
}

void AudioManager::ApplySettings(const KVUserSettings& settings) {
  Platform::AudioMixer::SetVolume(Platform::AudioBus::Effects, settings.Sound ? 1.0f : 0.0f);
  Platform::AudioMixer::SetVolume(Platform::AudioBus::Music, settings.Music ? 1.0f : 0.0f);
  Platform::Vibration::SetEnabled(settings.Vibration);
  // The bus volumes above apply even when there is no music track to start or stop.
  if (music.empty() || Find(music) == nullptr) return;
  if (settings.Music) {
    // Applying the settings again does not restart the track, since play ignores a sound that is
    // already playing.
    play(music);
  } else {
    stop(music);
  }
}

void AudioManager::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("sounds", sounds);
  visitor.Field("soundList", soundList);
  visitor.Field("test", test);
  visitor.Field("music", music);
  visitor.Field("_minSoundThreshold", _minSoundThreshold);
}
