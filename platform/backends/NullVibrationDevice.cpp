/*
 * Counts each requested pulse, ignores its arguments and returns false.
 */
#include "platform/backends/NullVibrationDevice.h"

namespace Platform {

bool NullVibrationDevice::Pulse(float, float) {
  ++_pulses;
  return false;
}

}  // namespace Platform
