// Long autoplay runs of the real game (main scene, fixed seeds, headless) checked for the rules that
// must hold however the player plays: the money adds up, the saved balls match the balls in play,
// no ball escapes the field, every picture completes and is followed by the next one, a restart
// brings everything back, and the ball simulation is reproducible and pinned by a golden hash.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/events/EventRegister.h"
#include "core/events/GameEvent.h"
#include "core/events/GamePointsEvent.h"
#include "core/events/KVDamageTakenEvent.h"
#include "game/Game.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/PlaySession.h"
#include "game/balls/Ball.h"
#include "game/balls/BallsManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GameDataStore.h"
#include "game/events/CheckMergeEvent.h"
#include "game/events/UpgradeEvent.h"
#include "game/pixels/LevelManager.h"
#include "game/upgrades/UpgradeManager.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "support/TempDataDir.h"

namespace {

using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Korvane::Engine::GamePointsEvent;
using Korvane::Engine::KVDamageTakenEvent;
using Korvane::Engine::PointsMethods;
using Korvane::Tools::EventRegister;
using Korvane::Tools::KVEventListener;

PlaySession::Options Autoplay(std::uint32_t seed) {
  PlaySession::Options o;
  o.seed = seed;
  o.autoplay = true;
  return o;
}

// The money and the pictures as the event bus tells them: every points event, every hit a block
// takes, every picture completed and built.
class Ledger : public KVEventListener<GamePointsEvent>,
               public KVEventListener<KVDamageTakenEvent>,
               public KVEventListener<GameEvent> {
 public:
  Ledger() {
    EventRegister::KVEventStartListening<GamePointsEvent>(this);
    EventRegister::KVEventStartListening<KVDamageTakenEvent>(this);
    EventRegister::KVEventStartListening<GameEvent>(this);
  }
  ~Ledger() override {
    EventRegister::KVEventStopListening<GamePointsEvent>(this);
    EventRegister::KVEventStopListening<KVDamageTakenEvent>(this);
    EventRegister::KVEventStopListening<GameEvent>(this);
  }

  void OnKVEvent(GamePointsEvent e) override {
    if (e.PointsMethod == PointsMethods::Add) {
      _pendingAdd = e.Points;
      _hasPendingAdd = true;
    } else if (e.PointsMethod == PointsMethods::Remove) {
      pricesPaid += e.Points;
      ++purchases;
    } else {
      ADD_FAILURE() << "the game set the points outright";
    }
  }

  // A block's hit points reach the bus after its points event (the hit delegate runs first).
  void OnKVEvent(KVDamageTakenEvent e) override {
    const Platform::SceneObject* block = e.AffectedGameObject.Get();
    ASSERT_NE(block, nullptr);
    auto absorbed = static_cast<std::int64_t>(e.PreviousHealth - e.CurrentHealth);
    EXPECT_TRUE(_hasPendingAdd) << "a hit without a points event";
    EXPECT_EQ(_pendingAdd, absorbed) << "a hit must earn what the block absorbed";
    _hasPendingAdd = false;
    earned += absorbed;
    std::int64_t& total = _absorbedByBlock[block->GetId()];
    total += absorbed;
    if (const GameDataManager* data = GameDataManager::Instance()) {
      EXPECT_EQ(e.MaxHealth, 2.0f + 2.0f * static_cast<float>(data->LevelData.ArtLevel))
          << "a block's hit points follow the pictures completed";
    }
    if (e.CurrentHealth <= 0.0f) {
      EXPECT_EQ(total, static_cast<std::int64_t>(e.MaxHealth)) << "a destroyed block pays out its hit points";
      destroyedHitPoints += static_cast<std::int64_t>(e.MaxHealth);
      ++blocksDestroyed;
    }
  }

  void OnKVEvent(GameEvent e) override {
    double now = Platform::Time::GameTime();
    if (e.EventType == GameEventTypes::ArtComplete) {
      artComplete.push_back(now);
      // Between pictures no block is half broken: every coin earned came from a whole block.
      EXPECT_EQ(earned, destroyedHitPoints);
      if (const GameDataManager* data = GameDataManager::Instance()) {
        EXPECT_EQ(data->PlayerData.currency, 110 + destroyedHitPoints - pricesPaid);
      }
    } else if (e.EventType == GameEventTypes::LoadNewArt) {
      loadNewArt.push_back(now);
    }
  }

  std::int64_t earned = 0;
  std::int64_t destroyedHitPoints = 0;
  std::int64_t pricesPaid = 0;
  int blocksDestroyed = 0;
  int purchases = 0;
  std::vector<double> artComplete;
  std::vector<double> loadNewArt;

 private:
  std::map<std::int64_t, std::int64_t> _absorbedByBlock;
  std::int32_t _pendingAdd = 0;
  bool _hasPendingAdd = false;
};

// The inner faces of the field's walls, from the scene.
struct Field {
  float left = 0, right = 0, bottom = 0, top = 0;
};

Field ReadField(Platform::Engine& engine) {
  auto face = [&](const char* name, int axis, int side) {
    const Platform::SceneObject* wall = engine.FindSceneObject(name);
    EXPECT_NE(wall, nullptr) << name;
    if (wall == nullptr) return 0.0f;
    Platform::Vector3 p = wall->GetTransform().GetPosition();
    Platform::Vector3 s = wall->GetTransform().GetLocalScale();
    float centre = axis == 0 ? p.x : p.y;
    float half = (axis == 0 ? s.x : s.y) * 0.5f;
    return centre + static_cast<float>(side) * half;
  };
  return {face("LeftWall", 0, +1), face("RightWall", 0, -1), face("BottomWall", 1, +1),
          face("TopWall", 1, -1)};
}

std::vector<std::int32_t> Sorted(std::vector<std::int32_t> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<std::int32_t> SavedBalls(const KVLevelData& level) {
  std::vector<std::int32_t> out;
  for (std::int32_t i = 0; i < level.ballNumbers.Count(); ++i) out.push_back(level.ballNumbers[i]);
  return out;
}

// Checks run after every frame.
struct FrameChecks {
  Field field;
  int framesOutsideMerge = 0;
  int ballsOutside = 0;
  int maxBalls = 0;

  void Check(BallsManager& balls, const GameDataManager& data) {
    std::vector<std::int32_t> inPlay;
    bool merging = false;
    for (const auto& ref : balls.GetBalls()) {
      const Ball* ball = ref.Get();
      ASSERT_NE(ball, nullptr) << "the balls list holds a destroyed ball at frame "
                               << Platform::Time::FrameCount();
      inPlay.push_back(ball->number);
      merging = merging || ball->currentState == Ball::BallState::Merge;
      Platform::Vector3 p = ball->GetTransform().GetPosition();
      if (p.x < field.left || p.x > field.right || p.y < field.bottom || p.y > field.top) {
        if (++ballsOutside <= 3) {
          ADD_FAILURE() << "ball " << ball->number << " left the field at (" << p.x << ", " << p.y << ") at "
                        << Platform::Time::GameTime() << " s, speed " << ball->GetCurrentVelocityMagnitude();
        }
      }
    }
    maxBalls = std::max(maxBalls, static_cast<int>(inPlay.size()));
    std::vector<std::int32_t> saved = SavedBalls(data.LevelData);
    if (!merging) ++framesOutsideMerge;
    // The saved list takes a merge as it starts: a pair still flying shows as its double there.
    ASSERT_EQ(Sorted(WithMergesDone(balls)), Sorted(saved)) << "at " << Platform::Time::GameTime() << " s";
  }

  // The balls in play with every pair that is merging but not yet met counted as one doubled ball.
  // A merging ball with no partner of its number has met its partner already and shows the double.
  static std::vector<std::int32_t> WithMergesDone(BallsManager& balls) {
    std::vector<std::int32_t> out;
    std::map<std::int32_t, int> merging;
    for (const auto& ref : balls.GetBalls()) {
      if (ref->currentState == Ball::BallState::Merge)
        ++merging[ref->number];
      else
        out.push_back(ref->number);
    }
    for (const auto& [number, count] : merging) {
      for (int pair = 0; pair < count / 2; ++pair) out.push_back(number * 2);
      if (count % 2 != 0) out.push_back(number);
    }
    return out;
  }
};

class AutoplaySoak : public ::testing::Test {
 protected:
  void SetUp() override { Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning); }
  void TearDown() override { Platform::Log::SetMinimumLevel(Platform::LogLevel::Information); }

  TestSupport::TempDataDir _data;
};

// Ten minutes of game time per fixed seed.
class AutoplaySoakRun : public AutoplaySoak, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(AutoplaySoakRun, KeepsTheMoneyTheBallsAndThePicturesInStep) {
  constexpr double Seconds = 600.0;
  Ledger ledger;
  PlaySession session(Autoplay(GetParam()));
  ASSERT_TRUE(session.IsLoaded());
  Platform::Engine& engine = session.GetEngine();
  FrameChecks checks;
  checks.field = ReadField(engine);
  ASSERT_LT(checks.field.left, checks.field.right);

  std::size_t picturesSeen = 0;
  while (Platform::Time::GameTime() < Seconds) {
    session.RunFrame();
    Game::Handles game = Game::Find();
    ASSERT_NE(game.balls, nullptr);
    ASSERT_NE(game.data, nullptr);
    checks.Check(*game.balls, *game.data);
    if (HasFatalFailure()) return;
    // The frame that builds the next picture leaves all of its blocks in play.
    if (ledger.loadNewArt.size() > picturesSeen) {
      picturesSeen = ledger.loadNewArt.size();
      ASSERT_NE(game.level, nullptr);
      EXPECT_GT(game.level->goal, 0);
      EXPECT_EQ(Game::CountLiveBlocks(engine), game.level->goal) << "picture " << picturesSeen;
    }
  }
  PlayStats stats = session.Finish();

  // The player bought every kind of upgrade through the menu, and every press was a purchase the
  // menu allowed.
  EXPECT_GT(stats.purchases[0], 0);
  EXPECT_GT(stats.purchases[1], 0);
  EXPECT_GT(stats.purchases[2], 0);
  EXPECT_EQ(stats.purchases[0] + stats.purchases[1] + stats.purchases[2], ledger.purchases);
  EXPECT_GT(stats.taps, 0);
  EXPECT_GT(checks.framesOutsideMerge, 0);
  EXPECT_GT(checks.maxBalls, 1);
  EXPECT_GT(ledger.blocksDestroyed, 0);

  // Pictures come one after another, each built one second of game time after the last was completed.
  ASSERT_GE(ledger.artComplete.size(), 3u);
  ASSERT_GE(ledger.loadNewArt.size() + 1, ledger.artComplete.size());
  for (std::size_t i = 0; i < ledger.loadNewArt.size(); ++i) {
    EXPECT_NEAR(ledger.loadNewArt[i] - ledger.artComplete[i], 1.0, 1.5 / 60.0) << "picture " << i;
  }
  EXPECT_EQ(stats.picturesCompleted, static_cast<int>(ledger.artComplete.size()));
  EXPECT_EQ(stats.artLevel, static_cast<std::int32_t>(ledger.artComplete.size()));

  // The currency on disk is the starting 110, plus the hit points of every block destroyed and
  // whatever the blocks still in play have absorbed, minus every price paid.
  GameDataStore stored;
  stored.LoadConfigurations();
  EXPECT_EQ(stored.PlayerData.currency, 110 + ledger.earned - ledger.pricesPaid);
  EXPECT_GE(ledger.earned, ledger.destroyedHitPoints);
  EXPECT_EQ(stored.PlayerData.currency, stats.currency);
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, AutoplaySoakRun, ::testing::Values(20261223u, 42u),
                         [](const ::testing::TestParamInfo<unsigned>& p) {
                           return "Seed" + std::to_string(p.param);
                         });

TEST_F(AutoplaySoak, RestartBringsBackTheBallsThePricesAndTheArtLevel) {
  std::vector<std::int32_t> balls;
  std::int32_t prices[3] = {};
  std::int32_t artLevel = 0;
  std::int32_t currency = 0;
  {
    PlaySession session(Autoplay(77));
    ASSERT_TRUE(session.IsLoaded());
    session.RunUntil(90.0);
    Game::Handles game = Game::Find();
    ASSERT_NE(game.upgrades, nullptr);
    prices[0] = game.upgrades->NextAddBallValue;
    prices[1] = game.upgrades->NextSpeedUpValue;
    prices[2] = game.upgrades->NextMergeValue;
    PlayStats end = session.Finish();
    balls = end.balls;
    artLevel = end.artLevel;
    currency = end.currency;
    ASSERT_GT(end.purchases[0] + end.purchases[1] + end.purchases[2], 0);
  }
  PlaySession again(PlaySession::Options{});
  ASSERT_TRUE(again.IsLoaded());
  again.RunFrame();
  again.RunFrame();
  Game::Handles game = Game::Find();
  ASSERT_NE(game.balls, nullptr);
  std::vector<std::int32_t> inPlay;
  for (const auto& ref : game.balls->GetBalls()) inPlay.push_back(ref->number);
  EXPECT_EQ(Sorted(inPlay), Sorted(balls));
  EXPECT_EQ(SavedBalls(game.data->LevelData), balls) << "the saved order is kept";
  EXPECT_EQ(game.upgrades->NextAddBallValue, prices[0]);
  EXPECT_EQ(game.upgrades->NextSpeedUpValue, prices[1]);
  EXPECT_EQ(game.upgrades->NextMergeValue, prices[2]);
  EXPECT_EQ(game.data->LevelData.ArtLevel, artLevel);
  EXPECT_EQ(game.data->PlayerData.currency, currency);
  // The picture resumes where the first run left it.
  EXPECT_EQ(Game::CountLiveBlocks(again.GetEngine()), game.level->BlocksLeft());
  EXPECT_LT(game.level->BlocksLeft(), game.level->goal);
}

// Counts the add-ball purchases the bus announces.
struct AddBallWatch : KVEventListener<UpgradeEvent> {
  int count = 0;
  AddBallWatch() { EventRegister::KVEventStartListening<UpgradeEvent>(this); }
  ~AddBallWatch() override { EventRegister::KVEventStopListening<UpgradeEvent>(this); }
  void OnKVEvent(UpgradeEvent e) override { count += e.UpgradeType == UpgradeType::AddBall ? 1 : 0; }
};

TEST_F(AutoplaySoak, AGameClosedRightAfterBuyingABallKeepsIt) {
  KVLevelData level;
  std::int32_t currency = 0;
  {
    PlaySession session(Autoplay(5));
    ASSERT_TRUE(session.IsLoaded());
    AddBallWatch watch;
    // The frame of the second purchase is the last one: no hit saves after it, no save on the way out.
    while (watch.count < 2 && Platform::Time::GameTime() < 120.0) session.RunFrame();
    ASSERT_EQ(watch.count, 2);
    Game::Handles game = Game::Find();
    level = game.data->LevelData;
    currency = game.data->PlayerData.currency;
  }
  PlaySession again(PlaySession::Options{});
  ASSERT_TRUE(again.IsLoaded());
  again.RunFrame();
  Game::Handles game = Game::Find();
  std::vector<std::int32_t> inPlay;
  for (const auto& ref : game.balls->GetBalls()) inPlay.push_back(ref->number);
  // As the records stood (a merge in flight counts as done: it was paid for).
  EXPECT_EQ(Sorted(inPlay), Sorted(SavedBalls(level)));
  EXPECT_EQ(game.data->LevelData.AddBallLevel, level.AddBallLevel);
  EXPECT_EQ(game.data->PlayerData.currency, currency);
}

// FNV-1a over the balls' numbers, states, positions and velocities after every frame.
std::uint64_t HashBallSimulation(std::uint32_t seed, int frames) {
  TestSupport::TempDataDir data;
  PlaySession session(Autoplay(seed));
  EXPECT_TRUE(session.IsLoaded());
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&](const void* bytes, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  };
  for (int f = 0; f < frames; ++f) {
    session.RunFrame();
    BallsManager* balls = Game::Find().balls;
    if (balls == nullptr) break;
    for (const auto& ref : balls->GetBalls()) {
      const Ball* ball = ref.Get();
      if (ball == nullptr) continue;
      Platform::Vector3 p = ball->GetTransform().GetPosition();
      const auto* body = ball->GetComponent<Platform::PhysicsBody>();
      Platform::Vector3 v = body != nullptr ? body->GetVelocity() : Platform::Vector3{};
      float values[6] = {p.x, p.y, p.z, v.x, v.y, v.z};
      mix(&ball->number, sizeof ball->number);
      mix(&ball->currentState, sizeof ball->currentState);
      mix(values, sizeof values);
    }
  }
  session.Finish();
  return hash;
}

TEST_F(AutoplaySoak, SameSeedSameBallSimulation) {
  constexpr int Frames = 1800;  // 30 s: purchases, taps and at least one merge
  std::uint64_t first = HashBallSimulation(4242, Frames);
  std::uint64_t second = HashBallSimulation(4242, Frames);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, HashBallSimulation(4243, Frames)) << "the hash must see the launch directions";
}

// FNV-1a over a fixed-seed autoplay run: after every frame the balls' numbers, states, positions
// and velocities; every event on the bus, in order; and at the end the run's figures and the bytes
// of the three save records.
class RunHash : public KVEventListener<GamePointsEvent>,
                public KVEventListener<KVDamageTakenEvent>,
                public KVEventListener<GameEvent>,
                public KVEventListener<UpgradeEvent>,
                public KVEventListener<CheckMergeEvent> {
 public:
  RunHash() {
    EventRegister::KVEventStartListening<GamePointsEvent>(this);
    EventRegister::KVEventStartListening<KVDamageTakenEvent>(this);
    EventRegister::KVEventStartListening<GameEvent>(this);
    EventRegister::KVEventStartListening<UpgradeEvent>(this);
    EventRegister::KVEventStartListening<CheckMergeEvent>(this);
  }
  ~RunHash() override {
    EventRegister::KVEventStopListening<GamePointsEvent>(this);
    EventRegister::KVEventStopListening<KVDamageTakenEvent>(this);
    EventRegister::KVEventStopListening<GameEvent>(this);
    EventRegister::KVEventStopListening<UpgradeEvent>(this);
    EventRegister::KVEventStopListening<CheckMergeEvent>(this);
  }

  template <typename T>
  void Mix(const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof value; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  }
  void MixBytes(const std::vector<std::uint8_t>& bytes) {
    Mix(bytes.size());
    for (std::uint8_t b : bytes) Mix(b);
  }

  void OnKVEvent(GamePointsEvent e) override {
    Mix('P');
    Mix(e.PointsMethod);
    Mix(e.Points);
    ++events;
  }
  void OnKVEvent(KVDamageTakenEvent e) override {
    Mix('D');
    const Platform::SceneObject* block = e.AffectedGameObject.Get();
    // Which block, by place: identity numbers run on across the runs of one process.
    Mix(block != nullptr ? block->GetTransform().GetPosition() : Platform::Vector3{});
    Mix(e.PreviousHealth);
    Mix(e.CurrentHealth);
    Mix(e.MaxHealth);
    ++events;
  }
  void OnKVEvent(GameEvent e) override {
    Mix('G');
    Mix(e.EventType);
    ++events;
  }
  void OnKVEvent(UpgradeEvent e) override {
    Mix('U');
    Mix(e.UpgradeType);
    ++events;
  }
  void OnKVEvent(CheckMergeEvent e) override {
    Mix('M');
    Mix(e.CanWeMerge);
    ++events;
  }

  std::uint64_t hash = 1469598103934665603ull;
  int events = 0;
};

std::uint64_t HashAutoplayRun(std::uint32_t seed, int frames, int* eventCount) {
  TestSupport::TempDataDir data;
  RunHash run;
  {
    PlaySession session(Autoplay(seed));
    EXPECT_TRUE(session.IsLoaded());
    for (int f = 0; f < frames; ++f) {
      session.RunFrame();
      run.Mix('F');
      BallsManager* balls = Game::Find().balls;
      if (balls == nullptr) break;
      for (const auto& ref : balls->GetBalls()) {
        const Ball* ball = ref.Get();
        if (ball == nullptr) continue;
        const auto* body = ball->GetComponent<Platform::PhysicsBody>();
        run.Mix(ball->number);
        run.Mix(ball->currentState);
        run.Mix(ball->GetTransform().GetPosition());
        run.Mix(body != nullptr ? body->GetVelocity() : Platform::Vector3{});
      }
    }
    PlayStats end = session.Finish();
    run.Mix(end.frames);
    run.Mix(end.picturesCompleted);
    run.Mix(end.artLevel);
    run.Mix(end.currency);
    run.Mix(end.purchases);
    run.Mix(end.taps);
    for (std::int32_t number : end.balls) run.Mix(number);
  }
  // The three save records, whose bytes other readers rely on.
  for (std::string_view name : {GameDataStore::PlayerDataFileName, GameDataStore::LevelDataFileName,
                                GameDataStore::UserSettingsFileName}) {
    const std::vector<std::uint8_t> bytes = TestSupport::ReadBytes(data.SaveFolder() / name);
    EXPECT_FALSE(bytes.empty()) << name << " was not saved";
    run.MixBytes(bytes);
  }
  if (eventCount != nullptr) *eventCount = run.events;
  return run.hash;
}

// What the fixed-seed autoplay run below must reproduce, bit for bit, in every build. A change to
// what the game does (physics, rules, prices, events, save bytes) changes it. When that change is
// meant, renew the value on purpose: run
//   ZV_RENEW_GOLDEN=1 build/dev/tests/tests_game
//   --gtest_filter='AutoplaySoak.AFixedSeedRunMatchesItsGoldenHash'
// and paste the printed line here, saying in the commit why the game now plays differently.
constexpr std::uint64_t GoldenAutoplayHash = 0x405d6c55ade50aa1ull;

TEST_F(AutoplaySoak, AFixedSeedRunMatchesItsGoldenHash) {
  constexpr std::uint32_t Seed = 4243;
  constexpr int Frames = 1800;  // 30 s: purchases, taps, merges and the saves they cause
  int events = 0;
  const std::uint64_t hash = HashAutoplayRun(Seed, Frames, &events);
  EXPECT_GT(events, 100) << "the run must put the event stream into the hash";
  char line[96];
  std::snprintf(line, sizeof line, "constexpr std::uint64_t GoldenAutoplayHash = 0x%016llxull;",
                static_cast<unsigned long long>(hash));
  if (const char* renew = std::getenv("ZV_RENEW_GOLDEN"); renew != nullptr && *renew != '\0') {
    std::printf("%s\n", line);
    GTEST_SKIP() << "renewing the golden hash: paste the line above into " << __FILE__;
  }
  EXPECT_EQ(hash, GoldenAutoplayHash)
      << "the fixed-seed autoplay run no longer plays as it did. If that is intended, renew the value "
         "(see above the test); the new line is:\n  "
      << line;
}

}  // namespace
