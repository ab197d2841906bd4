/*
 * Checks that pulses reach whichever vibration device is installed, and that the SDL device
 * reports failure when it has nothing to pulse.
 */
#include "platform/device/Vibration.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backends/SdlVibrationDevice.h"
#include "platform/device/NullVibrationDevice.h"

using namespace Platform;

TEST(Vibration, GoesToTheCurrentDeviceAndTheNullDeviceCountsPulses) {
  auto counting = std::make_unique<NullVibrationDevice>();
  // Kept because SetDevice takes ownership; valid only until the device is replaced below.
  NullVibrationDevice* device = counting.get();
  auto previous = Vibration::SetDevice(std::move(counting));
  Vibration::Vibrate();
  Vibration::Vibrate(0.5f, 1.0f);
  EXPECT_EQ(device->PulseCount(), 2);
  Vibration::SetDevice(std::move(previous));
  EXPECT_EQ(Vibration::Device().Name(), "null");
}

TEST(Vibration, TheSdlDeviceWithoutControllersPulsesNothing) {
  // The final 0 keeps a video driver that is already set.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto device = SdlVibrationDevice::Open();
  if (device == nullptr) GTEST_SKIP() << "SDL has neither game controllers nor haptics here";
  EXPECT_EQ(device->DeviceCount(), 0);
  EXPECT_FALSE(device->Pulse(Vibration::kPulseSeconds, Vibration::kPulseStrength));
  EXPECT_FALSE(device->Pulse(-1.0f, 1.0f));
}
