#pragma once
// Device vibration: a short pulse through a game controller's rumble or an SDL haptic device where
// the machine has one; nothing otherwise. Headless runs use the null device, which counts pulses.

#include <memory>
#include <string>

namespace Platform {

class VibrationDevice {
 public:
  virtual ~VibrationDevice() = default;
  /// For logs: "SDL haptics" or "null".
  virtual std::string Name() const = 0;
  /// Pulses every vibrating device for the given seconds at strength 0..1. False when there was none.
  virtual bool Pulse(float seconds, float strength) = 0;
};

/// Counts pulses and vibrates nothing.
class NullVibrationDevice final : public VibrationDevice {
 public:
  std::string Name() const override { return "null"; }
  bool Pulse(float seconds, float strength) override;
  int PulseCount() const { return _pulses; }

 private:
  int _pulses = 0;
};

/// Game-controller rumble first, else the joystick's haptic device, else any other haptic device.
/// Devices plugged in later are picked up at the next pulse.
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

class Vibration {
 public:
  /// Seconds and strength of the pulse Vibrate() gives: short, like a phone's tap feedback.
  static constexpr float kPulseSeconds = 0.15f;
  static constexpr float kPulseStrength = 0.75f;

  /// A short pulse on the current device.
  static void Vibrate();
  /// A pulse of the given seconds and strength 0..1 on the current device (nothing while disabled).
  static void Vibrate(float seconds, float strength);
  /// Turns every later pulse off or on (the player's setting); on until changed.
  static void SetEnabled(bool enabled);
  static bool IsEnabled();
  /// The current device; the null device until another is installed. Never null.
  static VibrationDevice& Device();
  /// Installs a device (nullptr puts the null device back); returns the previous one.
  static std::unique_ptr<VibrationDevice> SetDevice(std::unique_ptr<VibrationDevice> device);
  /// Installs the SDL device, or the null device when SDL cannot give one.
  static VibrationDevice& OpenDefault();
};

}  // namespace Platform
