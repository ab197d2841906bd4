#pragma once
// Announces the control mode the input manager settled on (mobile or desktop).

#include <cstdint>

#include "core/events/KVEventManager.h"

namespace Korvane::Engine {

/// The input manager's control modes; declared here so the record needs nothing from above the core.
/// The input manager names it as its own nested InputModes.
enum class InputModes : std::int32_t { None = 0, Mobile = 1, Desktop = 2 };

struct ControlsModeEvent {
  InputModes InputMode = InputModes::None;

  ControlsModeEvent() = default;
  explicit ControlsModeEvent(InputModes inputMode) : InputMode(inputMode) {}

  /// The shared record that Trigger fills in.
  static ControlsModeEvent e;

  /// Writes the mode into `e` and raises a copy of it.
  static void Trigger(InputModes inputMode) {
    e.InputMode = inputMode;
    Tools::KVEventManager::TriggerEvent<ControlsModeEvent>(e);
  }
};

inline ControlsModeEvent ControlsModeEvent::e{};

}  // namespace Korvane::Engine
