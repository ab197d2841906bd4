#pragma once
// AudioSubsystem: puts an audio device in place for as long as it is attached to the engine. With
// sound it opens SDL_mixer (falling back to silence, logged, when no output opens); without, the
// null device. Every sound stops and the null device returns when the engine goes.
//
//   auto& audio = engine.AddSubsystem(std::make_unique<AudioSubsystem>(!headless));
//   audio.UseSoundList(engine.GetAssets().Get<SoundList>("sounds"));  // feedback sets now sound

#include <memory>

#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundList.h"
#include "platform/scene/Subsystem.h"

namespace Platform {

class AudioSubsystem final : public Subsystem {
 public:
  /// withSound false: the null device (headless runs and tests).
  explicit AudioSubsystem(bool withSound) : _withSound(withSound) {}

  /// Makes the list's sounds playable by name through GetSoundBank(), and has the engine's feedback
  /// sets play their sounds from it. A null list leaves an empty bank (every name unknown).
  void UseSoundList(const std::shared_ptr<SoundList>& list);
  SoundBank& GetSoundBank() { return _bank; }

  void OnAttach(Engine& engine) override;
  void OnDetach() override;

 private:
  bool _withSound;
  Engine* _engine = nullptr;
  SoundBank _bank;
};

}  // namespace Platform
