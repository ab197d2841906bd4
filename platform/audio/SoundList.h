#pragma once
// SoundList: the data asset that names the game's sounds (assets/data/sounds.json): per sound its
// name, its WAV file in the assets folder, and the settings a source starts with.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/data/DataAsset.h"

namespace Platform {

struct SoundEntry {
  std::string name;
  /// Relative to the assets folder, e.g. "sounds/hit.wav".
  std::string file;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  /// Shortest time in seconds between two starts of this sound; 0 allows any.
  float minInterval = 0.0f;

  /// The clip of file, loaded once and shared (nullptr, logged, when it cannot be read).
  std::shared_ptr<AudioClip> LoadClip() const;
  void Describe(FieldVisitor& visitor);
};

class SoundList : public DataAsset {
 public:
  std::vector<SoundEntry> sounds;

  /// The last entry of that name (later entries override earlier ones), or nullptr.
  const SoundEntry* Find(std::string_view name) const;
  void Describe(FieldVisitor& visitor) override;
};

}  // namespace Platform
