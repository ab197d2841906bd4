/*
 * Turns attach and detach into calls on the one process-wide device, and rebuilds the sound bank
 * whole whenever a list is given.
 */
#include "platform/audio/AudioSubsystem.h"

#include "platform/audio/AudioSystem.h"

namespace Platform {

void AudioSubsystem::OnAttach(Engine&) {
  if (_open) {
    AudioSystem::Open(_open);
  } else {
    AudioSystem::Close();
  }
}

void AudioSubsystem::UseSoundList(const std::shared_ptr<SoundList>& list) {
  _bank = list ? SoundBank(*list) : SoundBank();
}

void AudioSubsystem::OnDetach() {
  AudioSystem::Close();
}

}  // namespace Platform
