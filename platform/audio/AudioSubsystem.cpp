#include "platform/audio/AudioSubsystem.h"

#include "platform/audio/AudioSystem.h"

namespace Platform {

void AudioSubsystem::OnAttach(Engine&) {
  if (_withSound) {
    AudioSystem::OpenDefault();
  } else {
    AudioSystem::Close();
  }
}

void AudioSubsystem::OnDetach() {
  AudioSystem::Close();
}

}  // namespace Platform
