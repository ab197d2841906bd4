#pragma once
// A named, general-purpose game event.

#include <string>
#include <utility>

#include "core/events/KVEventManager.h"

namespace Korvane::Tools {

struct KVGameEvent {
  std::string EventName;

  KVGameEvent() = default;
  explicit KVGameEvent(std::string newName) : EventName(std::move(newName)) {}

  /// The shared record that Trigger fills in.
  static KVGameEvent e;

  /// Writes the name into `e` and raises a copy of it.
  static void Trigger(std::string newName) {
    e.EventName = std::move(newName);
    KVEventManager::TriggerEvent<KVGameEvent>(e);
  }
};

inline KVGameEvent KVGameEvent::e{};

}  // namespace Korvane::Tools
