/*
 * Drives a GameManager with GameEvent and GamePointsEvent triggers in a running engine, and checks
 * its fields, its load and save requests and the events it raises. The manager reaches its records
 * through GameDataAccess, whose provider the fixture points at a CountingStore; that store counts
 * each request and forwards it to RecordFiles, which uses save files in a temporary folder.
 * Seeding must come before CreateManager, because the manager loads while it is being created.
 * ReadBack loads a separate copy, which separates what reached the disk from what is only in
 * memory.
 */
#include "engine/game/GameManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/game/GameDataAccess.h"
#include "platform/analytics/Analytics.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "support/EventRecorder.h"
#include "support/TempDataDir.h"
#include "tools/save/KVSaveLoadManager.h"

namespace {

using Korvane::Engine::GameDataAccess;
using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Korvane::Engine::GameManager;
using Korvane::Engine::GamePointsEvent;
using Korvane::Engine::PointsMethods;
using Platform::Time;

using Korvane::Tools::KVSaveLoadManager;

// The two records the game manager keeps, in real save files (the game layer's store is above this
// layer, so the test keeps its own).
struct RecordFiles {
  KVPlayerData PlayerData;
  KVLevelData LevelData;

  void LoadConfigurations() {
    auto player = KVSaveLoadManager::Load<KVPlayerData>("PlayerData", "GameManagerTest");
    auto level = KVSaveLoadManager::Load<KVLevelData>("LevelData", "GameManagerTest");
    // A record that could not be loaded falls back to its defaults; tests that seed nothing rely
    // on this and start with 110 points.
    PlayerData = player ? *player : KVPlayerData{};
    LevelData = level ? std::move(*level) : KVLevelData{};
  }
  void SaveConfigurations() {
    KVSaveLoadManager::Save(PlayerData, "PlayerData", "GameManagerTest");
    KVSaveLoadManager::Save(LevelData, "LevelData", "GameManagerTest");
  }
};

// Real save files in a temporary folder, with counts of the manager's requests.
class CountingStore : public GameDataAccess {
 public:
  void LoadConfigurations() override {
    ++loads;
    store.LoadConfigurations();
  }
  void SaveConfigurations() override {
    ++saves;
    store.SaveConfigurations();
  }
  // Both getters return references into the store, so what the manager writes shows up in
  // records.store at once, before any save.
  KVPlayerData& GetPlayerData() override { return store.PlayerData; }
  KVLevelData& GetLevelData() override { return store.LevelData; }

  RecordFiles store;
  int loads = 0;
  int saves = 0;
};

// What a fresh run would read from the files.
RecordFiles ReadBack() {
  RecordFiles fresh;
  fresh.LoadConfigurations();
  return fresh;
}

class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The provider hands out the address of a fixture member, so TearDown has to replace it before
    // that member is destroyed.
    GameDataAccess::SetProvider([this] { return &records; });
    Platform::Analytics::SetCurrent(nullptr);
  }
  void TearDown() override { GameDataAccess::SetProvider({}); }

  // Saves a starting state, as an earlier run would have left it.
  void SeedSaves(int currency, int currentLevel) {
    // Writes through its own RecordFiles, so neither the counters nor the records already in
    // memory change; only the next load sees the new values.
    RecordFiles seed;
    seed.PlayerData.currency = currency;
    seed.LevelData.CurrentLevel = currentLevel;
    seed.SaveConfigurations();
  }

  GameManager& CreateManager() { return engine.CreateSceneObject("GameManager").AddComponent<GameManager>(); }

  // Members are destroyed in reverse order: the engine and its scene objects go first, while the
  // store and the temporary folder still exist.
  Platform::LogCapture log;
  TestSupport::TempDataDir dataDir;
  CountingStore records;
  Platform::Engine engine;
};

TEST_F(GameManagerTest, CreationTakesTheSavedCurrencyAndLevelAndAnnouncesTheLevelStart) {
  SeedSaves(345, 7);
  // The recorder exists before the manager, otherwise an event raised during creation would go
  // unnoticed.
  TestSupport::EventRecorder<GameEvent> events;
  GameManager& manager = CreateManager();

  EXPECT_EQ(manager.Points, 345);
  EXPECT_EQ(manager.CurrentLevel, 7);
  EXPECT_EQ(records.loads, 1);
  EXPECT_EQ(Time::TargetFrameRate(), 60);
  EXPECT_TRUE(Platform::Analytics::Current().IsInitialized());
  EXPECT_TRUE(events.events.empty()) << "the level start waits for the first frame";

  engine.RunFrame();
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].EventType, GameEventTypes::LevelStart);
  EXPECT_TRUE(manager.GetSceneObject().GetScene()->IsPersistent());
}

TEST_F(GameManagerTest, PointsEventsChangeThePointsAndAlwaysStoreAndSave) {
  struct Case {
    // An int, so that the table can also hold 7, which the manager must treat as unknown; the cast
    // happens at the trigger.
    int method;
    int points;
    int expected;
  };
  // The rows build on each other and must keep their order: 110 + 5 = 115, then set to 42, then 42
  // - 50 = -8, which the unknown method leaves as it is.
  const Case cases[] = {
      {static_cast<int>(PointsMethods::Add), 5, 115},
      {static_cast<int>(PointsMethods::Set), 42, 42},
      {static_cast<int>(PointsMethods::Remove), 50, -8},  // no lower bound
      {7, 1000, -8},                                      // unknown method: no change, still saved
  };
  GameManager& manager = CreateManager();
  ASSERT_EQ(manager.Points, 110);
  int saves = records.saves;
  for (const Case& c : cases) {
    GamePointsEvent::Trigger(static_cast<PointsMethods>(c.method), c.points);
    EXPECT_EQ(manager.Points, c.expected) << "method " << c.method;
    EXPECT_EQ(records.store.PlayerData.currency, c.expected);
    // Exactly one save per event, also for the row that changes nothing.
    EXPECT_EQ(records.saves, ++saves);
    EXPECT_EQ(ReadBack().PlayerData.currency, c.expected);
  }
}

// The save keeps 32-bit fields: sums past the limit stay at it instead of wrapping to the other sign.
TEST_F(GameManagerTest, PointsStopAtTheIntegerLimits) {
  GameManager& manager = CreateManager();
  constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
  // Leaves room for a single point, so adding 17000 would overshoot the maximum by 16999.
  GamePointsEvent::Trigger(PointsMethods::Set, most - 1);
  GamePointsEvent::Trigger(PointsMethods::Add, 17000);
  EXPECT_EQ(manager.Points, most);
  EXPECT_EQ(records.store.PlayerData.currency, most);
  GamePointsEvent::Trigger(PointsMethods::Remove, 10);
  EXPECT_EQ(manager.Points, most - 10) << "spending from the limit works as usual";
  GamePointsEvent::Trigger(PointsMethods::Set, least + 5);
  GamePointsEvent::Trigger(PointsMethods::Remove, 100);
  EXPECT_EQ(manager.Points, least);
}

TEST_F(GameManagerTest, ArtCompleteRaisesTheArtLevelAndAsksForTheNextPictureOneSecondLater) {
  GameManager& manager = CreateManager();
  // The first frame raises LevelStart; running it before the recorder is made keeps that event out
  // of the recording.
  engine.RunFrame();
  TestSupport::EventRecorder<GameEvent> events;
  int saves = records.saves;

  GameEvent::Trigger(GameEventTypes::ArtComplete);
  EXPECT_EQ(records.store.LevelData.ArtLevel, 1);
  EXPECT_EQ(records.saves, saves + 1) << "saved at once: the picture's payout is already on disk";
  EXPECT_EQ(ReadBack().LevelData.ArtLevel, 1);

  // The ArtComplete triggered by the test is recorded too, so the total size says nothing; each
  // LoadNewArt adds 1 and any other event adds 0.
  auto loadNewArtCount = [&] {
    int n = 0;
    for (const GameEvent& e : events.events) n += e.EventType == GameEventTypes::LoadNewArt;
    return n;
  };
  // 59 frames of 1/60 s: just under a second.
  engine.RunFrames(59);
  EXPECT_EQ(loadNewArtCount(), 0);
  // Together 61 frames, about 1.017 s, which leaves one frame of slack for rounding in the summed
  // frame times.
  engine.RunFrames(2);
  EXPECT_EQ(loadNewArtCount(), 1);
  engine.RunFrames(120);
  EXPECT_EQ(loadNewArtCount(), 1) << "raised exactly once";
  (void)manager;
}

TEST_F(GameManagerTest, APausedGameHoldsTheNextPictureUntilTheTimeScaleIsRaised) {
  CreateManager();
  engine.RunFrame();
  TestSupport::EventRecorder<GameEvent> events;
  GameEvent::Trigger(GameEventTypes::ArtComplete);
  GameEvent::Trigger(GameEventTypes::Pause);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  // Five seconds' worth of frames, far more than the one second wait, which must not advance while
  // the time scale is 0.
  engine.RunFrames(300);
  for (const GameEvent& e : events.events) EXPECT_NE(e.EventType, GameEventTypes::LoadNewArt);

  // TearDown does not touch the time scale, so a test that pauses also has to unpause before it
  // ends.
  GameEvent::Trigger(GameEventTypes::UnPause);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  // No frame ran between ArtComplete and Pause, so the whole second is still to be waited: 62
  // frames are about 1.033 s.
  engine.RunFrames(62);
  EXPECT_EQ(events.events.back().EventType, GameEventTypes::LoadNewArt);
}

TEST_F(GameManagerTest, PauseAndUnPauseLeaveThePausedFlagAlone) {
  GameManager& manager = CreateManager();
  GameEvent::Trigger(GameEventTypes::Pause);
  EXPECT_FALSE(manager.Paused);
  // Set by hand, because the Pause event changes the time scale and not this flag; UnPause must
  // then leave it true.
  manager.Paused = true;
  GameEvent::Trigger(GameEventTypes::UnPause);
  EXPECT_TRUE(manager.Paused);
}

TEST_F(GameManagerTest, LevelCompleteRaisesTheSavedLevelButNotTheOneReadAtCreation) {
  SeedSaves(110, 3);
  GameManager& manager = CreateManager();
  GameEvent::Trigger(GameEventTypes::LevelComplete);
  EXPECT_EQ(ReadBack().LevelData.CurrentLevel, 4);
  // The manager's own field is a snapshot from creation: the saved level goes from 3 to 4 while
  // this one stays at 3.
  EXPECT_EQ(manager.CurrentLevel, 3);
}

TEST_F(GameManagerTest, SaveAndLoadEventsAreForwarded) {
  CreateManager();
  // Creating the manager already loads once, so the counts are compared with these baselines and
  // not with zero.
  const int loads = records.loads;
  const int saves = records.saves;
  GameEvent::Trigger(GameEventTypes::Save);
  GameEvent::Trigger(GameEventTypes::Load);
  GameEvent::Trigger(GameEventTypes::LevelEnd);  // not the manager's concern
  EXPECT_EQ(records.saves, saves + 1);
  EXPECT_EQ(records.loads, loads + 1);
}

TEST_F(GameManagerTest, PointsStayTheAuthorityAfterALoad) {
  GameManager& manager = CreateManager();  // 110 points
  SeedSaves(5000, 0);                      // the files change behind the manager's back
  GameEvent::Trigger(GameEventTypes::Load);
  EXPECT_EQ(records.store.PlayerData.currency, 5000);
  // The sum starts from the manager's own 110 and not from the 5000 just loaded, and the resulting
  // 112 replaces the 5000 in the file.
  GamePointsEvent::Trigger(PointsMethods::Add, 2);
  EXPECT_EQ(manager.Points, 112);
  EXPECT_EQ(ReadBack().PlayerData.currency, 112);
}

TEST_F(GameManagerTest, ASecondManagerDoesNoCreationWorkAndIsDestroyed) {
  GameManager& first = CreateManager();
  engine.RunFrame();
  // A marker value: creation sets 60, so a second manager that repeated the creation work would
  // show here.
  Time::SetTargetFrameRate(30);
  TestSupport::EventRecorder<GamePointsEvent> points;
  // Held through a Ref because the object is gone after the next frame; a plain reference would
  // dangle, while the Ref reports empty.
  Platform::Ref<GameManager> second = &CreateManager();
  EXPECT_EQ(records.loads, 1);
  EXPECT_EQ(Time::TargetFrameRate(), 30);
  engine.RunFrame();
  EXPECT_TRUE(second.IsEmpty());
  EXPECT_EQ(GameManager::Instance(), &first);

  // Only the first one answers points events.
  const int saves = records.saves;
  GamePointsEvent::Trigger(PointsMethods::Add, 1);
  EXPECT_EQ(records.saves, saves + 1);
}

TEST_F(GameManagerTest, LevelInitializationWaitsAFrameThenLoadsAndStartsTheLevel) {
  GameManager& manager = CreateManager();
  engine.RunFrame();
  TestSupport::EventRecorder<GameEvent> events;
  const int loads = records.loads;
  manager.StartRoutine(manager.LevelInitialization());
  EXPECT_TRUE(events.events.empty());
  engine.RunFrame();
  ASSERT_EQ(events.events.size(), 2u);
  EXPECT_EQ(events.events[0].EventType, GameEventTypes::Load);
  EXPECT_EQ(events.events[1].EventType, GameEventTypes::LevelStart);
  // The manager answers the Load event that its own routine raises; a direct load in the routine
  // as well would make this two.
  EXPECT_EQ(records.loads, loads + 1);
}

TEST_F(GameManagerTest, ProxyLevelNumberWrapsByTheSceneCount) {
  GameManager& manager = CreateManager();
  GameManager::SetBuildSceneCount(0);
  // A scene count of 0 returns the number unchanged; with 3 scenes, 7 wraps to 7 % 3 = 1.
  EXPECT_EQ(manager.ProxyLevelNumber(7), 7);
  GameManager::SetBuildSceneCount(3);
  EXPECT_EQ(manager.ProxyLevelNumber(7), 1);
  // The scene count is static and outlives this manager, so it is put back to 0 for the tests that
  // follow.
  GameManager::SetBuildSceneCount(0);
}

}  // namespace
