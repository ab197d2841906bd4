#pragma once
// AudioSubsystem: puts an audio device in place for as long as it is attached to the engine. Given
// an opener (the app passes the SDL_mixer device's) it opens the output, falling back to silence,
// logged, when none opens; without one, the null device. Every sound stops and the null device
// returns when the engine goes.
//
//   auto& audio = engine.AddSubsystem(std::make_unique<AudioSubsystem>(OpenSdlAudio));
//   audio.UseSoundList(GetAssets(engine).Get<SoundList>("sounds"));  // feedback sets now sound

#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundList.h"
#include "platform/scene/Subsystem.h"

namespace Platform {

class AudioSubsystem final : public Subsystem {
 public:
  /// No opener: the null device (headless runs and tests).
  explicit AudioSubsystem(AudioDeviceOpener open = {}) : _open(std::move(open)) {}

  /// Makes the list's sounds playable by name through GetSoundBank(); the engine's feedback sets play
  /// the sounds it names from it. A null list leaves an empty bank (every name unknown).
  void UseSoundList(const std::shared_ptr<SoundList>& list);
  SoundBank& GetSoundBank() { return _bank; }

  void OnAttach(Engine& engine) override;
  void OnDetach() override;

 private:
  AudioDeviceOpener _open;
  SoundBank _bank;
};

}  // namespace Platform
