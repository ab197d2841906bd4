// The game data manager as a persistent component: one instance, records loaded when it is created.

#include "game/data/GameDataManager.h"

#include <gtest/gtest.h>

#include "core/events/GamePointsEvent.h"
#include "engine/game/GameManager.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "support/TempDataDir.h"
#include "tools/save/KVSaveLoadManager.h"

namespace {

// Puts a known save on disk before a manager exists: 321 points and the balls 2 and 4, the 2
// coming from the record's defaults.
class GameDataManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    GameDataStore saved;
    saved.PlayerData.currency = 321;
    saved.LevelData.ballNumbers.Add(4);
    ASSERT_TRUE(saved.SaveConfigurations());
  }
  // Declared before the engine and so destroyed after it, which keeps the folder in place while
  // the engine's objects are torn down.
  TestSupport::TempDataDir data;
  Platform::Engine engine;
};

TEST_F(GameDataManagerTest, TheFirstInstanceLoadsTheRecordsWhenCreated) {
  // No frame runs before the checks below, so the records must be loaded while the component is
  // being added.
  auto& manager = engine.CreateSceneObject("data").AddComponent<GameDataManager>();
  EXPECT_EQ(GameDataManager::Instance(), &manager);
  EXPECT_EQ(manager.PlayerData.currency, 321);
  EXPECT_EQ(manager.LevelData.ballNumbers.ToVector(), (std::vector<std::int32_t>{2, 4}));

  // Changed in memory only, while the file still says 321. Any reload caused by the duplicate
  // would bring 321 back.
  manager.PlayerData.currency = 50;
  Platform::Ref<GameDataManager> duplicate =
      engine.CreateSceneObject("again").AddComponent<GameDataManager>();
  // The duplicate is removed by the time this frame ends, and the Ref shows it as empty instead of
  // dangling.
  engine.RunFrame();
  EXPECT_TRUE(duplicate.IsEmpty());
  EXPECT_EQ(GameDataManager::Instance(), &manager);
  EXPECT_EQ(manager.PlayerData.currency, 50);  // the duplicate's creation did not reload anything
}

TEST_F(GameDataManagerTest, AskingForTheInstanceCreatesOneWithTheStoredRecords) {
  // Nothing was added to the engine beforehand, so Instance() has to create the manager and load
  // its records.
  GameDataManager* manager = GameDataManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->PlayerData.currency, 321);
  manager->PlayerData.currency += 10;
  manager->SaveConfigurations();
  // Reads the file back over the memory: 321 + 10 gives 331 only because the save came first.
  manager->LoadConfigurations();
  EXPECT_EQ(manager->PlayerData.currency, 331);
}

TEST_F(GameDataManagerTest, TheEngineLayerReachesTheRecordsThroughTheInstalledAccess) {
  GameDataManager::InstallGameDataAccess();
  Korvane::Engine::GameDataAccess* access = Korvane::Engine::GameDataAccess::Current();
  ASSERT_EQ(access, GameDataManager::Instance());
  EXPECT_EQ(access->GetPlayerData().currency, 321);
  access->GetLevelData().ArtLevel = 6;
  access->SaveConfigurations();
  // A separate store shows that the change made through the interface reached the files and not
  // just the manager's memory.
  GameDataStore fresh;
  fresh.LoadConfigurations();
  EXPECT_EQ(fresh.LevelData.ArtLevel, 6);
  // The provider is static and outlives the test, so it is cleared for the tests that follow.
  Korvane::Engine::GameDataAccess::SetProvider({});
}

// Scores `hits` points events, one point each, in its frame, as the blocks' hits do.
class Hitter : public Platform::Component {
 public:
  int hits = 0;
  // Stays -1 until a frame with hits has run. SavedCurrency also returns -1 when no record can be
  // loaded.
  std::int32_t savedDuringFrame = -1;

 protected:
  void OnFrame() override {
    for (int i = 0; i < hits; ++i) {
      Korvane::Engine::GamePointsEvent::Trigger(Korvane::Engine::PointsMethods::Add, 1);
    }
    // Reads the file after the events but still inside the frame, which tells a deferred save from
    // an immediate one.
    if (hits > 0) savedDuringFrame = SavedCurrency();
    // The hits count for one frame only, so the next frame is quiet unless a test sets them again.
    hits = 0;
  }

 public:
  static std::int32_t SavedCurrency() {
    auto player = Korvane::Tools::KVSaveLoadManager::Load<KVPlayerData>("ZentrovanPlayerData");
    return player ? player->currency : -1;
  }
};

class FrameSaveTest : public GameDataManagerTest {
 protected:
  void SetUp() override {
    // Comes first because it writes the records that the manager loads when it is added.
    GameDataManagerTest::SetUp();
    GameDataManager::InstallGameDataAccess();
    manager = &engine.CreateSceneObject("data").AddComponent<GameDataManager>();
    engine.CreateSceneObject("game").AddComponent<Korvane::Engine::GameManager>();
    hitter = &engine.CreateSceneObject("hits").AddComponent<Hitter>();
    engine.RunFrame();
  }
  void TearDown() override { Korvane::Engine::GameDataAccess::SetProvider({}); }
  GameDataManager* manager = nullptr;
  Hitter* hitter = nullptr;
};

TEST_F(FrameSaveTest, TheHitsOfAFrameAreSavedOnceAtItsEndAndOnlyTheChangedRecordIsWritten) {
  // Writes() is a running total, so the tests compare it with its value before the hits.
  const long files = manager->Writes().files;
  hitter->hits = 20;
  engine.RunFrame();
  EXPECT_EQ(manager->PlayerData.currency, 341) << "every hit changes the record at once";
  EXPECT_EQ(hitter->savedDuringFrame, 321) << "nothing written while the frame plays";
  EXPECT_EQ(Hitter::SavedCurrency(), 341) << "written by the frame's end";
  EXPECT_EQ(manager->Writes().files, files + 1) << "the player record alone, once";

  engine.RunFrame();
  EXPECT_EQ(manager->Writes().files, files + 1) << "a frame without hits writes nothing";

  // A hit that changes nothing on the record (no points) writes no file either.
  Korvane::Engine::GamePointsEvent::Trigger(Korvane::Engine::PointsMethods::Add, 0);
  engine.RunFrame();
  EXPECT_EQ(manager->Writes().files, files + 1);
}

TEST_F(FrameSaveTest, APurchaseStillReachesTheDiskAtOnce) {
  {
    // A purchase: its points event inside its save batch, as the upgrade manager does it.
    GameDataStore::SaveBatch batch(manager);
    // The batch is still open here. The save happens when it goes out of scope at the closing
    // brace, with the level and the currency together: 321 - 21 = 300.
    manager->LevelData.SpeedUpLevel = 3;
    Korvane::Engine::GamePointsEvent::Trigger(Korvane::Engine::PointsMethods::Remove, 21);
  }
  EXPECT_EQ(Hitter::SavedCurrency(), 300) << "saved as the batch ends, not at the frame's end";
  auto level = Korvane::Tools::KVSaveLoadManager::Load<KVLevelData>("ZentrovanLevelData");
  ASSERT_TRUE(level.has_value());
  EXPECT_EQ(level->SpeedUpLevel, 3);
  // The batch's save also covers the points event, so nothing is left for the frame's end to write
  // again.
  EXPECT_FALSE(manager->FrameSavePending());
}

TEST_F(FrameSaveTest, HitsNotYetSavedReachTheDiskWhenTheGameCloses) {
  Korvane::Engine::GamePointsEvent::Trigger(Korvane::Engine::PointsMethods::Add, 9);
  // No frame has run since the event, so the 9 points are in memory only. Shutdown has to write
  // them: 321 + 9 = 330.
  ASSERT_EQ(Hitter::SavedCurrency(), 321);
  engine.Shutdown();
  EXPECT_EQ(Hitter::SavedCurrency(), 330);
}

}  // namespace
