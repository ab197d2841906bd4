/*
 * Counts each pulse request and reports that nothing vibrated.
 */
#include "platform/device/NullVibrationDevice.h"

namespace Platform {

bool NullVibrationDevice::Pulse(float, float) {
  ++_pulses;
  return false;
}

}  // namespace Platform
