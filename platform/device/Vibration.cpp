/*
 * Passes vibration requests to the device in one process-wide slot, behind a global switch. The
 * switch gates only Vibrate; a pulse sent straight through Device() ignores it.
 */
#include "platform/device/Vibration.h"

#include "platform/core/FallbackSlot.h"
#include "platform/device/NullVibrationDevice.h"

namespace Platform {

namespace {
FallbackSlot<VibrationDevice, NullVibrationDevice>& Current() {
  static FallbackSlot<VibrationDevice, NullVibrationDevice> slot;
  return slot;
}
}  // namespace

void Vibration::Vibrate() {
  Vibrate(kPulseSeconds, kPulseStrength);
}

namespace {
bool g_vibrationEnabled = true;
}

void Vibration::Vibrate(float seconds, float strength) {
  if (g_vibrationEnabled) Device().Pulse(seconds, strength);
}

void Vibration::SetEnabled(bool enabled) {
  g_vibrationEnabled = enabled;
}

bool Vibration::IsEnabled() {
  return g_vibrationEnabled;
}

VibrationDevice& Vibration::Device() {
  return Current().Get();
}

std::unique_ptr<VibrationDevice> Vibration::SetDevice(std::unique_ptr<VibrationDevice> device) {
  return Current().Replace(std::move(device));
}

VibrationDevice& Vibration::Open(const std::function<std::unique_ptr<VibrationDevice>()>& open) {
  // The slot is given null before open runs, so open never sees the earlier device there. If open
  // is empty or returns null, nothing else is put in.
  SetDevice(nullptr);
  if (auto device = open ? open() : nullptr) SetDevice(std::move(device));
  return Device();
}

}  // namespace Platform
