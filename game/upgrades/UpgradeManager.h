#pragma once
// UpgradeManager: prices the three upgrades (add a ball, speed, merge), charges the price, records
// the purchase in the level record and announces it with an UpgradeEvent. Prices grow with every
// purchase of the same upgrade; the numbers come from the UpgradesInfo data asset.

#include <cstdint>
#include <memory>

#include "core/events/EventRegister.h"
#include "core/events/GameEvent.h"
#include "core/singletons/KVSingleton.h"
#include "game/upgrades/UpgradesInfo.h"

class UpgradeManager : public Korvane::Tools::KVSingleton<UpgradeManager>,
                       public Korvane::Tools::KVEventListener<Korvane::Engine::GameEvent> {
 public:
  /// The data asset, set in the scene.
  std::shared_ptr<UpgradesInfo> UpgradesInfoSO;
  /// Current prices.
  std::int32_t NextAddBallValue = 0;
  std::int32_t NextMergeValue = 0;
  std::int32_t NextSpeedUpValue = 0;

  /// Price after `level` purchases: start × (level + 1) + increment × (level × (level + 1) / 2),
  /// in 32-bit arithmetic held at the limits.
  static std::int32_t Price(std::int32_t startValue, std::int32_t increment, std::int32_t level);

  /// Computes the three prices from the saved upgrade levels.
  void Initialization();
  /// Counts the purchase, charges the price before it, computes the next price and announces it.
  void OnAddBallButtonClick();
  void OnSpeedUpButtonClick();
  void OnMergeButtonClick();
  /// Removes delta points.
  void UpgradeTotalCurrency(std::int32_t delta);
  /// The ball colour at index modulo the list length; nullptr (logged) when the list is empty.
  std::shared_ptr<Platform::Material> GetBallMaterial(std::int32_t index) const;
  /// Does nothing with any event.
  void OnKVEvent(Korvane::Engine::GameEvent gameEvent) override {}

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnStart() override { Initialization(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The data asset; the default values, logged, when none is set.
  const UpgradesInfo* Info() const;
};
