#pragma once
// Vibration through SDL: game-controller rumble first, else the joystick's haptic device, else any
// other haptic device. Devices plugged in later are picked up at the next pulse.

#include <memory>

#include "platform/device/Vibration.h"

namespace Platform {

class SdlVibrationDevice final : public VibrationDevice {
 public:
  /// Initialises SDL's game-controller and haptic subsystems. Returns nullptr (logged) when SDL cannot.
  static std::unique_ptr<SdlVibrationDevice> Open();
  ~SdlVibrationDevice() override;
  SdlVibrationDevice(const SdlVibrationDevice&) = delete;
  SdlVibrationDevice& operator=(const SdlVibrationDevice&) = delete;

  std::string Name() const override { return "SDL haptics"; }
  bool Pulse(float seconds, float strength) override;
  /// Number of devices a pulse reaches now.
  int DeviceCount();

 private:
  struct Impl;
  SdlVibrationDevice();
  std::unique_ptr<Impl> _impl;
};

/// The SDL device, in the shape Vibration::Open takes.
std::unique_ptr<VibrationDevice> OpenSdlVibration();

}  // namespace Platform
