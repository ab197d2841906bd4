#pragma once
// Outcome events addressed to a group of characters.

#include <cstdint>

#include "core/events/KVEventManager.h"

namespace Korvane::Engine {

enum class CharacterGroupEventTypes : std::int32_t { Won = 0, Lost = 1 };

struct CharacterGroupEvent {
  CharacterGroupEventTypes EventType = CharacterGroupEventTypes::Won;
  std::int32_t GroupID = 0;

  CharacterGroupEvent() = default;
  CharacterGroupEvent(CharacterGroupEventTypes eventType, std::int32_t groupID)
      : EventType(eventType), GroupID(groupID) {}

  /// The shared record that Trigger fills in.
  static CharacterGroupEvent e;

  /// Writes both fields into `e` and raises a copy of it.
  static void Trigger(CharacterGroupEventTypes eventType, std::int32_t groupID) {
    e.EventType = eventType;
    e.GroupID = groupID;
    Tools::KVEventManager::TriggerEvent<CharacterGroupEvent>(e);
  }
};

inline CharacterGroupEvent CharacterGroupEvent::e{};

}  // namespace Korvane::Engine
