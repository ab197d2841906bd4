#include "platform/audio/AudioSystem.h"

#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
std::unique_ptr<AudioDevice>& Current() {
  static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
  return device;
}
}  // namespace

AudioDevice& AudioSystem::Device() {
  return *Current();
}

std::unique_ptr<AudioDevice> AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  auto previous = std::move(Current());
  Current() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
  return previous;
}

AudioDevice& AudioSystem::OpenDefault() {
  // The old device goes first: SDL_mixer allows one open output.
  if (auto previous = SetDevice(nullptr)) previous->StopAll();
  if (auto device = SdlAudioDevice::Open()) {
    SetDevice(std::move(device));
  } else {
    Log::Warning("[Audio] Playing without sound");
  }
  return Device();
}

void AudioSystem::Close() {
  Device().StopAll();
  SetDevice(nullptr);
}

}  // namespace Platform
