#pragma once
// SoundBank: fire-and-forget playing of the sounds of a sound list by name, for effects (hits,
// breaks, feedback sets) that need no source of their own. Each sound keeps the shortest spacing its
// entry asks for, so a burst of hits in one frame sounds once instead of stacking into noise.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundList.h"

namespace Platform {

class SoundBank {
 public:
  SoundBank() = default;
  /// Takes the entries of the list; clips are loaded at their first play.
  explicit SoundBank(const SoundList& list);

  /// Plays the sound once (looping entries too: they want a source) on the current device at its
  /// entry's volume × volumeScale and pitch.
  /// False, and nothing played, for an unknown name (logged once per name), a clip that cannot be
  /// read, or a start sooner than the entry's minInterval (real seconds) after the last one.
  bool Play(std::string_view name, float volumeScale = 1.0f);
  /// The clip of the named sound (nullptr when unknown or unreadable).
  std::shared_ptr<AudioClip> GetClip(std::string_view name);
  bool Contains(std::string_view name) const { return _sounds.find(name) != _sounds.end(); }

 private:
  struct Sound {
    SoundEntry entry;
    std::shared_ptr<AudioClip> clip;
    bool loadTried = false;
    double lastStart = -1e300;
  };
  Sound* Find(std::string_view name);

  std::map<std::string, Sound, std::less<>> _sounds;
  std::map<std::string, bool, std::less<>> _reportedUnknown;
};

}  // namespace Platform
