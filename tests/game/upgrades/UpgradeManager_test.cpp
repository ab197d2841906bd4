/*
 * Checks how upgrades are priced, bought, saved and refused, and how ball colours are picked.
 * Start writes the upgrade levels to the save files, creates the data, game and upgrade managers
 * in that order and runs one frame, after which the prices follow the saved levels. A test then
 * clicks the purchase methods and compares the game manager's points, the next prices, the
 * recorded events and what is on disk. Price itself is static and is tested without an engine.
 */
#include "game/upgrades/UpgradeManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/game/GameManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GameDataStore.h"
#include "game/events/UpgradeEvent.h"
#include "game/upgrades/MergeCheck.h"
#include "platform/PlatformComponents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "support/EventRecorder.h"
#include "support/TempDataDir.h"
#include "tools/save/KVSaveLoadManager.h"

namespace {

using Korvane::Engine::GameManager;
using Korvane::Engine::GamePointsEvent;
using Korvane::Engine::PointsMethods;

std::shared_ptr<Platform::Material> Colour(float r, float g, float b) {
  auto material = std::make_shared<Platform::Material>();
  material->SetMainColor({r, g, b, 1.0f});
  return material;
}

// Reads what a fresh run would find in the save files.
KVLevelData SavedLevel() {
  // A separate store reads the files, so the result shows what was really written and not what the
  // live data manager holds in memory.
  GameDataStore store;
  store.LoadConfigurations();
  return store.LevelData;
}

class UpgradeManagerTest : public ::testing::Test {
 protected:
  // Runs before the test body, so the access is in place when Start saves through a store, at a
  // point where no GameDataManager component exists yet.
  void SetUp() override { GameDataManager::InstallGameDataAccess(); }

  // Saved upgrade levels as an earlier run left them, then the managers of the scene.
  void Start(int addBallLevel = 0, int speedLevel = 0, int mergeLevel = 0) {
    // The levels have to be on disk before the GameDataManager is created, since the files are the
    // only way they reach the managers.
    GameDataStore seed;
    seed.LevelData.AddBallLevel = addBallLevel;
    seed.LevelData.SpeedUpLevel = speedLevel;
    seed.LevelData.MergeBallLevel = mergeLevel;
    seed.SaveConfigurations();
    engine.CreateSceneObject("GameDataManager").AddComponent<GameDataManager>();
    gameManager = &engine.CreateSceneObject("GameManager").AddComponent<GameManager>();
    auto& object = engine.CreateSceneObject("UpgradeManager");
    upgrades = &object.AddComponent<UpgradeManager>();
    // Set before the first frame, because the tests read starting prices as soon as Start returns.
    upgrades->UpgradesInfoSO = info;
    engine.RunFrame();
  }

  // Members are destroyed in reverse order, so the log and the save folder outlast the engine and
  // whatever its components do while being torn down.
  Platform::LogCapture log;
  TestSupport::TempDataDir dataDir;
  Platform::Engine engine;
  std::shared_ptr<UpgradesInfo> info = std::make_shared<UpgradesInfo>();
  // Plain pointers to components living in the engine's scene; both are null until Start has run.
  GameManager* gameManager = nullptr;
  UpgradeManager* upgrades = nullptr;
};

TEST(UpgradePrices, GrowByTheIncrementOnEveryPurchase) {
  const UpgradesInfo defaults;
  struct Row {
    int level, addBall, speed, merge;
  };
  // The step between prices grows too: add ball rises by 20, 30, 40, 50 and speed by 15, 20, 25,
  // 30. In closed form a price is start * (n + 1) + increment * n * (n + 1) / 2, so add ball at
  // level 4 costs 50 + 100 = 150.
  const Row table[] = {
      {0, 10, 10, 10}, {1, 30, 25, 30}, {2, 60, 45, 60}, {3, 100, 70, 100}, {4, 150, 100, 150}};
  for (const Row& row : table) {
    EXPECT_EQ(UpgradeManager::Price(defaults.addBallCurrencyStartValue, defaults.addBallCurrencyIncrement,
                                    row.level),
              row.addBall);
    EXPECT_EQ(
        UpgradeManager::Price(defaults.speedCurrencyStartValue, defaults.speedCurrencyIncrement, row.level),
        row.speed);
    EXPECT_EQ(
        UpgradeManager::Price(defaults.mergeCurrencyStartValue, defaults.mergeCurrencyIncrement, row.level),
        row.merge);
  }
  // Past the 32-bit limit a price stays at it, never wrapping to a cheap or negative price.
  constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(UpgradeManager::Price(10, 10, 1 << 30), most);
  // 10 * 20723 * 20724 / 2 is 2147317260, still under 2147483647. One level more gives 2147524500,
  // which is over it and so is held at the limit.
  EXPECT_EQ(UpgradeManager::Price(10, 10, 20722), 2147317260) << "the last price below the limit, exact";
  EXPECT_EQ(UpgradeManager::Price(10, 10, 20723), most);
  // With all three arguments at the limit the exact price is near 2 to the power 92, so doing the
  // sum in 64 bits would not be enough to keep it from wrapping.
  EXPECT_EQ(UpgradeManager::Price(most, most, most), most);
}

TEST_F(UpgradeManagerTest, StartingPricesFollowTheSavedLevels) {
  // A level counts the purchases already made, so level 2 shows the third add-ball price and level
  // 0 the start price.
  Start(2, 1, 0);
  EXPECT_EQ(upgrades->NextAddBallValue, 60);
  EXPECT_EQ(upgrades->NextSpeedUpValue, 25);
  EXPECT_EQ(upgrades->NextMergeValue, 10);
}

TEST_F(UpgradeManagerTest, APurchaseChargesTheOldPriceAndAnnouncesTheUpgrade) {
  Start(1);  // add ball at 30
  // Created after Start, so the counts below hold only the events of the purchases.
  TestSupport::EventRecorder<UpgradeEvent> upgradeEvents;
  ASSERT_EQ(gameManager->Points, 110);

  // Costs 30, the price shown before the click: 110 - 30 = 80. Only then does the next price move
  // on to 60.
  upgrades->OnAddBallButtonClick();
  EXPECT_EQ(gameManager->Points, 80);
  EXPECT_EQ(upgrades->NextAddBallValue, 60);
  EXPECT_EQ(GameDataManager::Instance()->LevelData.AddBallLevel, 2);
  ASSERT_EQ(upgradeEvents.events.size(), 1u);
  EXPECT_EQ(upgradeEvents.events[0].UpgradeType, UpgradeType::AddBall);

  upgrades->OnSpeedUpButtonClick();
  upgrades->OnMergeButtonClick();
  EXPECT_EQ(gameManager->Points, 60);  // 80 - 10 - 10
  EXPECT_EQ(upgrades->NextSpeedUpValue, 25);
  EXPECT_EQ(upgrades->NextMergeValue, 30);
  ASSERT_EQ(upgradeEvents.events.size(), 3u);
  EXPECT_EQ(upgradeEvents.events[1].UpgradeType, UpgradeType::Speed);
  EXPECT_EQ(upgradeEvents.events[2].UpgradeType, UpgradeType::Merge);
}

// Listens after the game manager, so it sees what the points event's save has written.
class SaveWatcher : public Korvane::Tools::KVEventListener<GamePointsEvent> {
 public:
  SaveWatcher() { Korvane::Tools::EventRegister::KVEventStartListening<GamePointsEvent>(this); }
  // Unregisters, so that no later points event is sent to a watcher that is gone.
  ~SaveWatcher() override { Korvane::Tools::EventRegister::KVEventStopListening<GamePointsEvent>(this); }
  // Reads the files from inside the event, so each entry is the state on disk at that moment of
  // the purchase.
  void OnKVEvent(GamePointsEvent) override { saved.push_back(SavedLevel()); }
  std::vector<KVLevelData> saved;
};

TEST_F(UpgradeManagerTest, APurchaseIsSavedOnceWithItsPriceAndItsLevelTogether) {
  Start();
  SaveWatcher watcher;
  upgrades->OnSpeedUpButtonClick();
  ASSERT_EQ(watcher.saved.size(), 1u);
  EXPECT_EQ(watcher.saved[0].SpeedUpLevel, 0) << "nothing written halfway through the purchase";
  EXPECT_EQ(SavedLevel().SpeedUpLevel, 1);
  // Points are saved under their own name, apart from the levels, so the price has to be checked
  // there as well as the level above.
  EXPECT_EQ(Korvane::Tools::KVSaveLoadManager::Load<KVPlayerData>("ZentrovanPlayerData")->currency,
            gameManager->Points);
}

// Whatever answers the merge check decides; the upgrades never ask the balls themselves.
class PairFinder : public Platform::Component, public MergeCheck {
 public:
  // With both flags false the finder refuses a merge, so a test has to turn pair on before one can
  // be sold.
  bool pair = false;
  bool merging = false;
  bool CanWeMerge() const override { return pair; }
  bool IsMerging() const override { return merging; }
};

TEST_F(UpgradeManagerTest, AMergeIsSoldOnlyWhenTheMergeCheckFindsAPair) {
  Start();
  upgrades->OnMergeButtonClick();
  EXPECT_EQ(gameManager->Points, 100) << "nobody to ask: the merge is sold";
  // Added after the first sale and with no frame run in between: the very next click must already
  // find it.
  auto& finder = engine.CreateSceneObject("Balls").AddComponent<PairFinder>();
  upgrades->OnMergeButtonClick();
  EXPECT_EQ(gameManager->Points, 100) << "no pair: nothing charged";
  EXPECT_EQ(GameDataManager::Instance()->LevelData.MergeBallLevel, 1);
  finder.pair = true;
  upgrades->OnMergeButtonClick();
  EXPECT_EQ(GameDataManager::Instance()->LevelData.MergeBallLevel, 2);
  // The pair flag stays true, so only the running merge can hold this purchase back.
  finder.merging = true;
  upgrades->OnMergeButtonClick();
  EXPECT_EQ(GameDataManager::Instance()->LevelData.MergeBallLevel, 2) << "a merge runs: the next waits";
}

TEST_F(UpgradeManagerTest, PurchasesDoNotCheckTheBalance) {
  Start();
  // With 3 points a merge at 10 leaves -7, and taking 5 more leaves -12: the balance may go
  // negative.
  GamePointsEvent::Trigger(PointsMethods::Set, 3);
  upgrades->OnMergeButtonClick();
  EXPECT_EQ(gameManager->Points, -7);
  upgrades->UpgradeTotalCurrency(5);
  EXPECT_EQ(gameManager->Points, -12);
}

TEST_F(UpgradeManagerTest, BallColoursWrapAroundTheList) {
  // With three colours, index 5 wraps to 2. For -1 the C++ remainder is -1, which is no valid
  // index, so a negative one has to be brought back into range to give 2.
  info->ballColorMaterial = {Colour(1, 0, 0), Colour(0, 1, 0), Colour(0, 0, 1)};
  Start();
  EXPECT_EQ(upgrades->GetBallMaterial(5), info->ballColorMaterial[2]);
  EXPECT_EQ(upgrades->GetBallMaterial(0), info->ballColorMaterial[0]);
  EXPECT_EQ(upgrades->GetBallMaterial(-1), info->ballColorMaterial[2])
      << "a stray negative index still picks one";
}

TEST_F(UpgradeManagerTest, AMissingColourListIsReportedNotFatal) {
  // The info object is left without colours here, so there is no list length to wrap around.
  Start();
  EXPECT_EQ(upgrades->GetBallMaterial(3), nullptr);
  EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "no ball colour"));
}

TEST_F(UpgradeManagerTest, TheShippedDataAssetHoldsTheDefaultsAndTwelveColours) {
  Platform::RegisterPlatformComponents(Platform::GetRegistry(engine));  // the colours are materials
  Platform::GetRegistry(engine).RegisterDataAsset<UpgradesInfo>("UpgradesInfo");
  Platform::GetAssets(engine).SetRoot(ZV_ASSETS_DIR);
  auto shipped = Platform::GetAssets(engine).Get<UpgradesInfo>("upgrades");
  ASSERT_NE(shipped, nullptr) << (log.Entries().empty() ? "" : log.Entries().back().message);
  const UpgradesInfo defaults;
  EXPECT_EQ(shipped->addBallCurrencyStartValue, defaults.addBallCurrencyStartValue);
  EXPECT_EQ(shipped->speedStartValue, defaults.speedStartValue);
  EXPECT_EQ(shipped->mergeCurrencyIncrement, defaults.mergeCurrencyIncrement);
  ASSERT_GE(shipped->ballColorMaterial.size(), 12u);
  // Compares each colour with those before it, so every pair is tested once; twelve colours make
  // 66 pairs.
  for (std::size_t i = 0; i < shipped->ballColorMaterial.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_NE(shipped->ballColorMaterial[i]->GetMainColor(), shipped->ballColorMaterial[j]->GetMainColor())
          << "colours " << j << " and " << i;
    }
  }
}

}  // namespace
