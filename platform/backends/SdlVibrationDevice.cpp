/*
 * Sends one rumble to the game controllers and haptic devices it holds open. Pulse turns seconds
 * and strength into SDL's units, has Impl bring its open handles up to date, then starts the
 * effect on each of them. Impl owns the handles, and both Pulse and DeviceCount call Refresh
 * before reading them. SDL's subsystems have to outlive the handles, which fixes the order in the
 * destructor.
 */
#include "platform/backends/SdlVibrationDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/log/Log.h"

namespace Platform {

namespace {
// Gives 0 for NaN, infinity, zero or negative time, which Pulse takes as nothing to play. Longer
// times are cut at ten seconds: 0.25 gives 250, 12 gives 10000.
Uint32 ToMilliseconds(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) return 0;
  return static_cast<Uint32>(std::lround(std::min(seconds, 10.0f) * 1000.0f));
}

// Checks for NaN first because std::clamp would pass it through; infinity becomes 0 too, not 1.
float ToStrength(float strength) {
  return std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

struct SdlVibrationDevice::Impl {
  // Keyed by joystick instance id, so a controller that is unplugged and plugged back is reopened.
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  std::map<SDL_JoystickID, SDL_Haptic*> joystickHaptics;
  std::vector<SDL_Haptic*> otherHaptics;
  // No valid count is -1, so the first Refresh scans even with nothing plugged in.
  int knownJoysticks = -1;
  int knownHaptics = -1;

  ~Impl() { Close(); }

  void Close() {
    for (auto& [id, controller] : controllers) SDL_GameControllerClose(controller);
    for (auto& [id, haptic] : joystickHaptics) SDL_HapticClose(haptic);
    for (SDL_Haptic* haptic : otherHaptics) SDL_HapticClose(haptic);
    // Emptied because Refresh fills the lists again and the destructor calls Close once more; a
    // handle left here would be closed twice.
    controllers.clear();
    joystickHaptics.clear();
    otherHaptics.clear();
  }

  void Refresh() {
    const int joysticks = SDL_NumJoysticks();
    const int haptics = SDL_NumHaptics();
    if (joysticks == knownJoysticks && haptics == knownHaptics) return;
    Close();
    knownJoysticks = joysticks;
    knownHaptics = haptics;
    for (int i = 0; i < joysticks; ++i) {
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
      if (SDL_IsGameController(i)) {
        if (SDL_GameController* controller = SDL_GameControllerOpen(i)) {
          if (SDL_GameControllerHasRumble(controller)) {
            controllers[id] = controller;
            // Skips the joystick path below, so an id lands in only one of the two maps.
            continue;
          }
          SDL_GameControllerClose(controller);
        }
      }
      SDL_Joystick* joystick = SDL_JoystickOpen(i);
      if (joystick == nullptr) continue;
      if (SDL_JoystickIsHaptic(joystick) == SDL_TRUE) {
        SDL_Haptic* haptic = SDL_HapticOpenFromJoystick(joystick);
        // SDL_HapticRumblePlay works only after a successful SDL_HapticRumbleInit, so a device
        // that fails here is not kept.
        if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
          joystickHaptics[id] = haptic;
        } else if (haptic) {
          SDL_HapticClose(haptic);
        }
      }
      SDL_JoystickClose(joystick);
    }
    for (int i = 0; i < haptics; ++i) {
      // Haptic devices that belong to a joystick were handled above.
      if (SDL_HapticOpened(i)) continue;
      SDL_Haptic* haptic = SDL_HapticOpen(i);
      if (haptic == nullptr) continue;
      if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
        otherHaptics.push_back(haptic);
      } else {
        SDL_HapticClose(haptic);
      }
    }
  }
};

SdlVibrationDevice::SdlVibrationDevice() : _impl(std::make_unique<Impl>()) {}

std::unique_ptr<SdlVibrationDevice> SdlVibrationDevice::Open() {
  // Haptics may be missing on a machine while controllers still rumble, so each is optional.
  const bool controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllers) Log::Warning(std::string("[Vibration] No game controllers: ") + SDL_GetError());
  const bool haptics = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
  if (!haptics) Log::Information(std::string("[Vibration] No haptic devices: ") + SDL_GetError());
  if (!controllers && !haptics) return nullptr;
  // The constructor is private, so std::make_unique cannot be used. No device is opened yet; the
  // first Refresh does that.
  return std::unique_ptr<SdlVibrationDevice>(new SdlVibrationDevice());
}

SdlVibrationDevice::~SdlVibrationDevice() {
  // Closes the handles while their subsystems still run.
  _impl.reset();
  if (SDL_WasInit(SDL_INIT_HAPTIC)) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int SdlVibrationDevice::DeviceCount() {
  _impl->Refresh();
  return static_cast<int>(_impl->controllers.size() + _impl->joystickHaptics.size() +
                          _impl->otherHaptics.size());
}

bool SdlVibrationDevice::Pulse(float seconds, float strength) {
  const Uint32 milliseconds = ToMilliseconds(seconds);
  const float clamped = ToStrength(strength);
  if (milliseconds == 0 || clamped <= 0.0f) return false;
  _impl->Refresh();
  // Half strength gives 32767.5, rounded to 32768; full strength gives 65535, the largest Uint16.
  const auto motor = static_cast<Uint16>(std::lround(clamped * 0xFFFF));
  bool any = false;
  for (auto& [id, controller] : _impl->controllers) {
    // The |= does not short-circuit, so the remaining devices are still pulsed after one has
    // succeeded.
    any |= SDL_GameControllerRumble(controller, motor, motor, milliseconds) == 0;
  }
  for (auto& [id, haptic] : _impl->joystickHaptics)
    any |= SDL_HapticRumblePlay(haptic, clamped, milliseconds) == 0;
  for (SDL_Haptic* haptic : _impl->otherHaptics)
    any |= SDL_HapticRumblePlay(haptic, clamped, milliseconds) == 0;
  return any;
}

std::unique_ptr<VibrationDevice> OpenSdlVibration() {
  return SdlVibrationDevice::Open();
}

}  // namespace Platform
