// A game killed by a signal at any moment of a merge's animation, or in the second after a picture is
// complete, comes back neither charged for a merge it did not get nor paid twice for a picture.
// Each round forks a child that plays the real game headless on a shared data folder, waits for the
// moment (a merge bought, a picture completed), arms a timer at a different offset each round and is
// ended by its signal; the parent then reads the files as the next run would.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <numeric>

#include "core/events/EventRegister.h"
#include "core/events/GameEvent.h"
#include "game/Game.h"
#include "game/autoplay/PlaySession.h"
#include "game/balls/BallsManager.h"
#include "game/data/GameDataManager.h"
#include "game/upgrades/UpgradeManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Time.h"
#include "support/TempDataDir.h"
#include "tools/save/KVSaveLoadManager.h"

using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Korvane::Tools::KVSaveLoadManager;

namespace {

constexpr int BallsAtStart = 8;
constexpr int BallValueAtStart = 4;

void WriteStart(std::int32_t currency, int balls, std::int32_t number) {
  KVSaveLoadManager::DeleteSaveFolder();
  KVLevelData level;
  level.ballNumbers.Clear();
  for (int i = 0; i < balls; ++i) level.ballNumbers.Add(number);
  ASSERT_TRUE(KVSaveLoadManager::Save(level, "ZentrovanLevelData"));
  ASSERT_TRUE(KVSaveLoadManager::Save(KVPlayerData{currency}, "ZentrovanPlayerData"));
}

// What the child reports through its pipe when the moment comes: the records in memory then.
struct Moment {
  std::int32_t currency = 0;
  std::int32_t artLevel = 0;
};

// Sends one Moment to the parent on the first ArtComplete.
class PictureWatch : public Korvane::Tools::KVEventListener<GameEvent> {
 public:
  explicit PictureWatch(int fd) : _fd(fd) {
    Korvane::Tools::EventRegister::KVEventStartListening<GameEvent>(this);
  }
  ~PictureWatch() override { Korvane::Tools::EventRegister::KVEventStopListening<GameEvent>(this); }
  void OnKVEvent(GameEvent e) override {
    if (e.EventType != GameEventTypes::ArtComplete || fired) return;
    fired = true;
    // Listening after the game manager: the art level is raised, the last payout is in the currency.
    const GameDataManager* data = Game::Find().data;
    Moment m{data->PlayerData.currency, data->LevelData.ArtLevel};
    if (write(_fd, &m, sizeof m) != sizeof m) _exit(5);
  }
  bool fired = false;

 private:
  int _fd;
};

void ArmTimer(long micros) {
  itimerval timer{};
  timer.it_value.tv_sec = micros / 1000000;
  timer.it_value.tv_usec = std::max(1L, micros % 1000000);
  setitimer(ITIMER_REAL, &timer, nullptr);  // SIGALRM's default action ends the process
}

// The child: plays, buys merges like a player, and ends by the timer armed after the moment.
[[noreturn]] void PlayUntilKilled(bool merges, long offsetMicros, int fd) {
  Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
  PlaySession::Options options;
  options.seed = static_cast<std::uint32_t>(offsetMicros);
  PlaySession session(options);
  if (!session.IsLoaded()) _exit(6);
  PictureWatch pictures(fd);
  bool armed = false;
  for (int frame = 0; frame < 60 * 600; ++frame) {
    session.RunFrame();
    Game::Handles game = Game::Find();
    if (merges && !armed && frame > 2 && game.balls->CanWeMerge()) {
      game.upgrades->OnMergeButtonClick();
      armed = true;
      ArmTimer(offsetMicros);
    }
    if (!merges && pictures.fired && !armed) {
      armed = true;
      ArmTimer(offsetMicros);
    }
  }
  _exit(armed ? 7 : 8);  // the timer never fired, or the moment never came
}

struct Round {
  int status = 0;
  bool momentSeen = false;
  Moment moment;
};

Round RunRound(bool merges, long offsetMicros) {
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    PlayUntilKilled(merges, offsetMicros, pipeFds[1]);
  }
  close(pipeFds[1]);
  Round round;
  round.momentSeen = read(pipeFds[0], &round.moment, sizeof round.moment) == sizeof round.moment;
  close(pipeFds[0]);
  waitpid(child, &round.status, 0);
  return round;
}

// Merges keep the sum of the numbers; each one bought takes one ball away.
void ExpectNoMergeChargedButNotDone(const KVLevelData& level, int start, const std::string& when) {
  const auto& numbers = level.ballNumbers;
  std::int64_t sum = 0;
  for (std::int32_t i = 0; i < numbers.Count(); ++i) sum += numbers[i];
  EXPECT_EQ(sum, BallsAtStart * BallValueAtStart) << when;
  EXPECT_EQ(numbers.Count(), BallsAtStart - (level.MergeBallLevel - start))
      << when << ": merge level " << level.MergeBallLevel;
}

TEST(SaveKill, AGameKilledDuringAMergeNeverComesBackChargedAndUnmerged) {
  TestSupport::TempDataDir data;
  WriteStart(1'000'000, BallsAtStart, BallValueAtStart);
  int mergesAtStart = 0, killedInside = 0;
  // Offsets spread over the 2.5 s animation, which a headless frame loop plays in a few milliseconds.
  for (int round = 0; round < 36; ++round) {
    const long offset = 1 + (round * 397) % 9000;
    const Round r = RunRound(true, offset);
    ASSERT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGALRM)
        << "round " << round << ": the child ended with status " << r.status;
    ++killedInside;
    const auto level = KVSaveLoadManager::Load<KVLevelData>("ZentrovanLevelData");
    const auto player = KVSaveLoadManager::Load<KVPlayerData>("ZentrovanPlayerData");
    ASSERT_TRUE(level && player) << "round " << round;
    ExpectNoMergeChargedButNotDone(*level, mergesAtStart, "after kill " + std::to_string(round));
    if (level->ballNumbers.Count() <= 2) {  // few pairs left: start again with eight balls
      WriteStart(1'000'000, BallsAtStart, BallValueAtStart);
      mergesAtStart = 0;
    }
  }
  EXPECT_EQ(killedInside, 36);
}

TEST(SaveKill, AGameKilledJustAfterAPictureIsCompleteNeverPaysItTwice) {
  TestSupport::TempDataDir data;
  // Strong balls finish a picture in a few game seconds.
  WriteStart(0, 24, 1 << 12);
  int checked = 0;
  for (int round = 0; round < 30; ++round) {
    const long offset = 1 + (round * 211) % 4000;  // within the second before the next picture
    const Round r = RunRound(false, offset);
    ASSERT_TRUE(r.momentSeen) << "round " << round << ": no picture was completed";
    ASSERT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGALRM) << "status " << r.status;
    const auto level = KVSaveLoadManager::Load<KVLevelData>("ZentrovanLevelData");
    const auto player = KVSaveLoadManager::Load<KVPlayerData>("ZentrovanPlayerData");
    ASSERT_TRUE(level && player);
    // Nothing is bought here, so the currency only grows: once it holds the picture's last payout,
    // the art level that says the picture is done must be on disk too.
    if (player->currency >= r.moment.currency) {
      EXPECT_GE(level->ArtLevel, r.moment.artLevel)
          << "round " << round << ": paid for picture " << r.moment.artLevel - 1
          << " but it would be built again";
      ++checked;
    }
  }
  EXPECT_GT(checked, 20) << "most kills land after the payout's save";
}

}  // namespace
