#pragma once
// The process-wide audio device that sources play on. It is the null device until one is opened, so
// sources work (silently) in every test and headless run without any set-up.

#include <functional>
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace Platform {

/// Makes an output device, or returns nullptr (after logging why) when none opens here.
using AudioDeviceOpener = std::function<std::unique_ptr<AudioDevice>()>;

class AudioSystem {
 public:
  /// The current device; never null.
  static AudioDevice& Device();
  /// Installs a device (nullptr puts the null device back) and returns the previous one, if any.
  static std::unique_ptr<AudioDevice> SetDevice(std::unique_ptr<AudioDevice> device);
  /// Stops and removes the current device (an output may allow only one open at a time), then
  /// installs what `open` makes, or the null device (the log says why) when it makes none.
  static AudioDevice& Open(const AudioDeviceOpener& open);
  /// Stops every sound and puts the null device back.
  static void Close();
};

}  // namespace Platform
