// Feeds arbitrary bytes to the sound decoder: it must refuse or decode, never crash or overrun.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  auto clip = Platform::AudioClip::FromWavBytes("fuzz", std::span<const std::uint8_t>(data, size));
  if (clip != nullptr && !(clip->Length() >= 0.0f && clip->Frequency() > 0 && clip->Channels() > 0))
    __builtin_trap();
  return 0;
}
