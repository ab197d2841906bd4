#pragma once
// Changes of the player's points: add, set or remove an amount.

#include <cstdint>

#include "core/events/KVEventManager.h"

namespace Korvane::Engine {

enum class PointsMethods : std::int32_t { Add = 0, Set = 1, Remove = 2 };

struct GamePointsEvent {
  PointsMethods PointsMethod = PointsMethods::Add;
  std::int32_t Points = 0;

  GamePointsEvent() = default;
  GamePointsEvent(PointsMethods pointsMethod, std::int32_t points)
      : PointsMethod(pointsMethod), Points(points) {}

  /// The shared record that Trigger fills in.
  static GamePointsEvent e;

  /// Writes both fields into `e` and raises a copy of it.
  static void Trigger(PointsMethods pointsMethod, std::int32_t points) {
    e.PointsMethod = pointsMethod;
    e.Points = points;
    Tools::KVEventManager::TriggerEvent<GamePointsEvent>(e);
  }
};

inline GamePointsEvent GamePointsEvent::e{};

}  // namespace Korvane::Engine
