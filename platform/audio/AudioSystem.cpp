/*
 * Holds the process's one audio device in a slot that falls back to the null device, so Device has
 * something to return before Open and after Close.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/NullAudioDevice.h"
#include "platform/core/FallbackSlot.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
FallbackSlot<AudioDevice, NullAudioDevice>& Current() {
  static FallbackSlot<AudioDevice, NullAudioDevice> slot;
  return slot;
}
}  // namespace

AudioDevice& AudioSystem::Device() {
  return Current().Get();
}

std::unique_ptr<AudioDevice> AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  return Current().Replace(std::move(device));
}

AudioDevice& AudioSystem::Open(const AudioDeviceOpener& open) {
  // The old device goes first: the mixer allows one open output.
  if (auto previous = SetDevice(nullptr)) previous->StopAll();
  // An empty opener is skipped, since calling an empty std::function throws. The previous device
  // is already destroyed here, its scope having ended.
  if (auto device = open ? open() : nullptr) {
    SetDevice(std::move(device));
  } else {
    Log::Warning("[Audio] No sound device: playing without sound");
  }
  return Device();
}

void AudioSystem::Close() {
  Device().StopAll();
  SetDevice(nullptr);
}

}  // namespace Platform
