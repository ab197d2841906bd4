#pragma once
// Announces a bought upgrade.

#include <cstdint>

#include "core/events/KVEventManager.h"

enum class UpgradeType : std::int32_t { AddBall = 0, Speed = 1, Merge = 2 };

struct UpgradeEvent {
  ::UpgradeType UpgradeType = ::UpgradeType::AddBall;
  // Carried by the record for compatibility; nothing writes or reads them, so they stay 0.
  std::int32_t speedValueIncrement = 0;
  std::int32_t nextBallValue = 0;

  UpgradeEvent() = default;
  explicit UpgradeEvent(::UpgradeType upgradeType) : UpgradeType(upgradeType) {}

  /// The shared record that Trigger fills in.
  static UpgradeEvent e;

  /// Writes only the upgrade type into `e` and raises a copy of it.
  static void Trigger(::UpgradeType upgradeType) {
    e.UpgradeType = upgradeType;
    Korvane::Tools::KVEventManager::TriggerEvent<UpgradeEvent>(e);
  }
};

inline UpgradeEvent UpgradeEvent::e{};
