#pragma once
// AudioManager: plays sounds by name. Each listed sound gets its own audio source when the manager
// is created; the manager offers play, timed play, stop, a query, a volume change and a
// fire-and-forget play on a temporary object. A table of timers stops timed sounds when their time
// runs out. Its one-text-argument operations can be bound to user-interface events.
//
// It also obeys the player's saved settings (ApplySettings): Sound off silences every sound effect
// (its own sounds, the feedback sets' hits and breaks), Music off stops the music loop, Vibration
// off stops every pulse; each takes effect at once. The sound named by `music` plays on the music
// bus, looping, whenever Music is on.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/singletons/KVSingleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"

namespace Platform {
class AudioSource;
class SoundList;
}  // namespace Platform
struct KVUserSettings;

/// One sound the manager plays by name.
struct Sound {
  std::string name;
  std::shared_ptr<Platform::AudioClip> clip;
  /// 0 to 1.
  float volume = 1.0f;
  /// 1 is unchanged.
  float pitch = 1.0f;
  bool loop = false;
  /// The sound's own source, created by the manager.
  Platform::Ref<Platform::AudioSource> source;

  void Describe(Platform::FieldVisitor& visitor);
};

class AudioManager : public Korvane::Tools::KVSingleton<AudioManager> {
 public:
  /// The sounds, in scene order; with several of one name the last counts.
  std::vector<Sound> sounds;
  /// Sounds appended to `sounds` at creation, from the game's sound list (optional).
  std::shared_ptr<Platform::SoundList> soundList;
  /// Not used.
  std::int32_t test = 10;
  /// The sound played as music (on the music bus, looping) while the Music setting is on; empty
  /// for none.
  std::string music = "music";
  /// Seconds left per sound name; +infinity means no timed stop.
  std::map<std::string, float, std::less<>> timers;

  /// Starts the sound unless it is playing; its timer becomes open (+infinity).
  void play(std::string_view name);
  /// Sets (write) or extends the sound's timer by time, then starts it unless it is playing.
  void play(std::string_view name, float time, bool write);
  /// Plays the sound once on a temporary child object, destroyed when the clip ends.
  void playIndependent(std::string_view name);
  /// Stops the sound's own source; the timer is left as it is.
  void stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  /// Adds deltaVolume to the source's volume, never leaving it below the minimum threshold.
  void ChangeVolume(std::string_view name, float deltaVolume);

  /// The sound of that name (the last one listed), or nullptr.
  Sound* Find(std::string_view name);
  const Sound* Find(std::string_view name) const;
  float GetMinSoundThreshold() const { return _minSoundThreshold; }

  /// Obeys the settings at once: the sound-effect and music buses on or off, the music loop started
  /// or stopped, vibration on or off.
  void ApplySettings(const KVUserSettings& settings);

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  /// Registers the singleton, then gives every sound its own source.
  void OnCreate() override;
  /// Counts the timers down; a timer at 0 stops its sound every frame.
  void OnFrame() override;
  /// Applies the saved settings (the music starts here when it is on).
  void OnStart() override;
  /// Puts the buses and vibration back on: the settings last as long as their manager.
  void OnDestroy() override;

 private:
  float _minSoundThreshold = 0.4f;
  std::vector<std::string> _timerNames;  // snapshot reused every frame
};
