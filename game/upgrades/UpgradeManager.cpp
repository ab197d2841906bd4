#include "game/upgrades/UpgradeManager.h"

#include <limits>

#include "core/events/GamePointsEvent.h"
#include "game/data/GameDataManager.h"
#include "game/events/UpgradeEvent.h"
#include "game/upgrades/MergeCheck.h"
#include "platform/log/Log.h"
#include "platform/math/Int32Math.h"
#include "platform/scene/Engine.h"
#include "tools/save/records/KVSaveRecordRanges.h"

using Korvane::Engine::GamePointsEvent;
using Korvane::Engine::PointsMethods;

namespace {

// The prices are 32-bit integers held at the limit rather than wrapped to negative prices.
using Platform::Int32Math::SatAdd;
using Platform::Int32Math::SatMul;

const UpgradesInfo DefaultInfo{};

// One purchase of the upgrade counted by `level`, charged at `price`. The level is raised first, so
// the save that the points event causes already holds it; the next price is taken from the record
// as it stands after the event's listeners ran.
void Buy(std::int32_t KVLevelData::*level, std::int32_t& price, std::int32_t startValue,
         std::int32_t increment, UpgradeType type) {
  // One save for the whole purchase, after the goods are in the records: the price, the level and
  // what the listeners of the upgrade event change (a new ball, a merge) reach the disk together.
  GameDataStore::SaveBatch batch(GameDataManager::Instance());
  KVLevelData& data = GameDataManager::Instance()->LevelData;
  data.*level = SatAdd(data.*level, 1);
  GamePointsEvent::Trigger(PointsMethods::Remove, price);
  price = UpgradeManager::Price(startValue, increment, GameDataManager::Instance()->LevelData.*level);
  UpgradeEvent::Trigger(type);
}

}  // namespace

std::int32_t UpgradeManager::Price(std::int32_t startValue, std::int32_t increment, std::int32_t level) {
  // In 64 bits the level's sum is exact; the price terms go wider still (long double holds every
  // price a 32-bit field can keep exactly) and the total is held at the 32-bit limits.
  const std::int64_t next = std::int64_t{level} + 1;
  const std::int64_t steps = std::int64_t{level} * next / 2;
  const long double price =
      static_cast<long double>(startValue) * next + static_cast<long double>(increment) * steps;
  if (price >= static_cast<long double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (price <= static_cast<long double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(price);
}

const UpgradesInfo* UpgradeManager::Info() const {
  if (UpgradesInfoSO) return UpgradesInfoSO.get();
  Platform::Log::Error("UpgradeManager", "No UpgradesInfo data asset is set; using the default values");
  return &DefaultInfo;
}

void UpgradeManager::Initialization() {
  const UpgradesInfo& info = *Info();
  const KVLevelData& level = GameDataManager::Instance()->LevelData;
  NextAddBallValue = Price(info.addBallCurrencyStartValue, info.addBallCurrencyIncrement, level.AddBallLevel);
  NextSpeedUpValue = Price(info.speedCurrencyStartValue, info.speedCurrencyIncrement, level.SpeedUpLevel);
  NextMergeValue = Price(info.mergeCurrencyStartValue, info.mergeCurrencyIncrement, level.MergeBallLevel);
}

void UpgradeManager::OnAddBallButtonClick() {
  // A record with more balls than the most a save may hold would not load: the purchase is refused.
  if (GameDataManager::Instance()->LevelData.ballNumbers.Count() >= Korvane::Tools::MaxBalls) {
    Platform::Log::Warning("[UpgradeManager] The field holds the most balls a save keeps; no ball bought");
    return;
  }
  const UpgradesInfo& info = *Info();
  Buy(&KVLevelData::AddBallLevel, NextAddBallValue, info.addBallCurrencyStartValue,
      info.addBallCurrencyIncrement, UpgradeType::AddBall);
}

void UpgradeManager::OnSpeedUpButtonClick() {
  const UpgradesInfo& info = *Info();
  Buy(&KVLevelData::SpeedUpLevel, NextSpeedUpValue, info.speedCurrencyStartValue, info.speedCurrencyIncrement,
      UpgradeType::Speed);
}

void UpgradeManager::OnMergeButtonClick() {
  // Nothing to merge (the pair was taken since the button was last judged): nothing is charged.
  // Looked up, never created: without a balls manager there is nobody to ask.
  const MergeCheck* balls = GetSceneObject().GetEngine().FindFirstObjectOfType<MergeCheck>();
  if (balls != nullptr && !balls->CanWeMerge()) {
    Platform::Log::Warning("[UpgradeManager] No pair of equal balls to merge; nothing bought");
    return;
  }
  if (balls != nullptr && balls->IsMerging()) {
    Platform::Log::Warning("[UpgradeManager] A merge is running; nothing bought until it ends");
    return;
  }
  const UpgradesInfo& info = *Info();
  Buy(&KVLevelData::MergeBallLevel, NextMergeValue, info.mergeCurrencyStartValue, info.mergeCurrencyIncrement,
      UpgradeType::Merge);
}

void UpgradeManager::UpgradeTotalCurrency(std::int32_t delta) {
  GamePointsEvent::Trigger(PointsMethods::Remove, delta);
}

std::shared_ptr<Platform::Material> UpgradeManager::GetBallMaterial(std::int32_t index) const {
  const auto& colors = Info()->ballColorMaterial;
  if (colors.empty()) {
    Platform::Log::Error("UpgradeManager", "The UpgradesInfo data asset lists no ball colour");
    return nullptr;
  }
  const auto count = static_cast<std::int64_t>(colors.size());
  // A non-negative remainder, so a stray negative index still picks a colour.
  std::int64_t slot = static_cast<std::int64_t>(index) % count;
  if (slot < 0) slot += count;
  return colors[static_cast<std::size_t>(slot)];
}

void UpgradeManager::OnEnable() {
  Korvane::Tools::EventRegister::KVEventStartListening<Korvane::Engine::GameEvent>(this);
}

void UpgradeManager::OnDisable() {
  Korvane::Tools::EventRegister::KVEventStopListening<Korvane::Engine::GameEvent>(this);
}

void UpgradeManager::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("UpgradesInfoSO", UpgradesInfoSO);
  visitor.Field("NextAddBallValue", NextAddBallValue);
  visitor.Field("NextMergeValue", NextMergeValue);
  visitor.Field("NextSpeedUpValue", NextSpeedUpValue);
}
