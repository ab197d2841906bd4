/*
 * Keeps the two bus volumes and a list of the live sources. Each source registers itself while it
 * exists, so SetVolume can store a level and have the sources on that bus apply it.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace Platform {
namespace {

struct State {
  std::array<float, 2> volumes{1.0f, 1.0f};
  std::vector<AudioSource*> sources;
};
State& Mixer() {
  static State state;
  return state;
}

constexpr EnumEntry BusEntries[] = {{"Effects", 0}, {"Music", 1}};

}  // namespace

std::span<const EnumEntry> EnumEntries(AudioBus) {
  return BusEntries;
}

float AudioMixer::Volume(AudioBus bus) {
  // The mask keeps the index at 0 or 1, within the array.
  return Mixer().volumes[static_cast<std::size_t>(bus) & 1u];
}

void AudioMixer::SetVolume(AudioBus bus, float volume) {
  // NaN and both infinities become 0, so a bad value silences the bus.
  Mixer().volumes[static_cast<std::size_t>(bus) & 1u] =
      std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  for (AudioSource* source : Mixer().sources)
    if (source->GetBus() == bus) source->ApplyBusVolume();
}

void AudioMixer::Reset() {
  SetVolume(AudioBus::Effects, 1.0f);
  SetVolume(AudioBus::Music, 1.0f);
}

void AudioMixer::Register(AudioSource& source) {
  Mixer().sources.push_back(&source);
}

void AudioMixer::Unregister(AudioSource& source) {
  std::erase(Mixer().sources, &source);
}

}  // namespace Platform
