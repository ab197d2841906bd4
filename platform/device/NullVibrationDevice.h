#pragma once
// The headless twin of the haptics device: counts pulses and vibrates nothing.

#include "platform/device/Vibration.h"

namespace Platform {

class NullVibrationDevice final : public VibrationDevice {
 public:
  std::string Name() const override { return "null"; }
  bool Pulse(float seconds, float strength) override;
  /// Number of pulses asked for since the device was made.
  int PulseCount() const { return _pulses; }

 private:
  int _pulses = 0;
};

}  // namespace Platform
