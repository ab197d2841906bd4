#pragma once
// Device vibration: a short pulse through a game controller's rumble or an SDL haptic device where
// the machine has one (platform/backends/SdlVibrationDevice.h); nothing otherwise. Headless runs use
// the null device (platform/device/NullVibrationDevice.h), which counts pulses.

#include <functional>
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
  /// Installs what `open` makes, or the null device when it makes none; returns the device in place.
  static VibrationDevice& Open(const std::function<std::unique_ptr<VibrationDevice>()>& open);
};

}  // namespace Platform
