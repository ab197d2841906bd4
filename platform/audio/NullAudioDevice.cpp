/*
 * Counts plays by clip name and in total, returning a voice with a fresh serial; a null clip gets
 * a default voice and no count.
 */
#include "platform/audio/NullAudioDevice.h"

namespace Platform {

AudioVoice NullAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, float, float, bool) {
  if (clip == nullptr) return {};
  ++_plays[clip->GetName()];
  ++_total;
  return {-1, _nextSerial++};
}

int NullAudioDevice::PlayCount(const std::string& clipName) const {
  auto it = _plays.find(clipName);
  return it == _plays.end() ? 0 : it->second;
}

}  // namespace Platform
