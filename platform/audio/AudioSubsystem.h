#pragma once
// AudioSubsystem: puts an audio device in place for as long as it is attached to the engine. With
// sound it opens SDL_mixer (falling back to silence, logged, when no output opens); without, the
// null device. Every sound stops and the null device returns when the engine goes.

#include "platform/scene/Subsystem.h"

namespace Platform {

class AudioSubsystem final : public Subsystem {
 public:
  /// withSound false: the null device (headless runs and tests).
  explicit AudioSubsystem(bool withSound) : _withSound(withSound) {}

  void OnAttach(Engine& engine) override;
  void OnDetach() override;

 private:
  bool _withSound;
};

}  // namespace Platform
