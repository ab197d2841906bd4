// The game data manager as a persistent component: one instance, records loaded when it is created.

#include "game/data/GameDataManager.h"

#include <gtest/gtest.h>

#include "platform/core/Ref.h"
#include "platform/scene/Engine.h"
#include "support/TempDataDir.h"

namespace {

class GameDataManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    GameDataStore saved;
    saved.PlayerData.currency = 321;
    saved.LevelData.ballNumbers.Add(4);
    ASSERT_TRUE(saved.SaveConfigurations());
  }
  TestSupport::TempDataDir data;
  Platform::Engine engine;
};

TEST_F(GameDataManagerTest, TheFirstInstanceLoadsTheRecordsWhenCreated) {
  auto& manager = engine.CreateSceneObject("data").AddComponent<GameDataManager>();
  EXPECT_EQ(GameDataManager::Instance(), &manager);
  EXPECT_EQ(manager.PlayerData.currency, 321);
  EXPECT_EQ(manager.LevelData.ballNumbers.ToVector(), (std::vector<std::int32_t>{2, 4}));

  manager.PlayerData.currency = 50;
  Platform::Ref<GameDataManager> duplicate =
      engine.CreateSceneObject("again").AddComponent<GameDataManager>();
  engine.RunFrame();
  EXPECT_TRUE(duplicate.IsEmpty());
  EXPECT_EQ(GameDataManager::Instance(), &manager);
  EXPECT_EQ(manager.PlayerData.currency, 50);  // the duplicate's creation did not reload anything
}

TEST_F(GameDataManagerTest, AskingForTheInstanceCreatesOneWithTheStoredRecords) {
  GameDataManager* manager = GameDataManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->PlayerData.currency, 321);
  manager->PlayerData.currency += 10;
  manager->SaveConfigurations();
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
  GameDataStore fresh;
  fresh.LoadConfigurations();
  EXPECT_EQ(fresh.LevelData.ArtLevel, 6);
  Korvane::Engine::GameDataAccess::SetProvider({});
}

}  // namespace
