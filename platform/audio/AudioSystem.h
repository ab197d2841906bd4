#pragma once
// The process-wide audio device that sources play on. It is the null device until one is opened, so
// sources work (silently) in every test and headless run without any set-up.

#include <memory>

#include "platform/audio/AudioDevice.h"

namespace Platform {

class AudioSystem {
 public:
  /// The current device; never null.
  static AudioDevice& Device();
  /// Installs a device (nullptr puts the null device back) and returns the previous one, if any.
  static std::unique_ptr<AudioDevice> SetDevice(std::unique_ptr<AudioDevice> device);
  /// Opens the SDL_mixer output, or installs the null device (the log says why) when none opens.
  static AudioDevice& OpenDefault();
  /// Stops every sound and puts the null device back.
  static void Close();
};

}  // namespace Platform
