#pragma once
// Game-wide flow events (level start, art complete, pause...).

#include <cstdint>

#include "core/events/KVEventManager.h"

namespace Korvane::Engine {

enum class GameEventTypes : std::int32_t {
  SpawnCharacterStarts = 0,
  LevelStart = 1,
  LevelComplete = 2,
  ArtComplete = 3,
  LoadNewArt = 4,
  LevelEnd = 5,
  Pause = 6,
  UnPause = 7,
  PlayerDeath = 8,
  Respawn = 9,
  StarPicked = 10,
  GameOver = 11,
  CharacterSwitch = 12,
  CharacterSwap = 13,
  TogglePause = 14,
  LoadNextScene = 15,
  Save = 16,
  Load = 17,
  LevelReady = 18,
};

struct GameEvent {
  GameEventTypes EventType = GameEventTypes::SpawnCharacterStarts;

  GameEvent() = default;
  explicit GameEvent(GameEventTypes eventType) : EventType(eventType) {}

  /// The shared record that Trigger fills in.
  static GameEvent e;

  /// Writes the type into `e` and raises a copy of it.
  static void Trigger(GameEventTypes eventType) {
    e.EventType = eventType;
    Tools::KVEventManager::TriggerEvent<GameEvent>(e);
  }
};

inline GameEvent GameEvent::e{};

}  // namespace Korvane::Engine
