// A process killed at any moment leaves every save file with its old or its new complete content.
// A child saves the three records in a loop and is killed with SIGKILL at random moments, many times;
// after each kill every file must load and be one whole version of its record.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/log/Log.h"
#include "support/TempDataDir.h"
#include "tools/save/KVSaveLoadManager.h"
#include "tools/save/KVSaveLoadManagerMethods.h"

using namespace Korvane::Tools;

namespace {

// Every record of version `v` is built from v alone, so a file can be checked on its own.
KVPlayerData PlayerOf(std::int32_t v) {
  return {v};
}
KVLevelData LevelOf(std::int32_t v) {
  KVLevelData level;
  level.CurrentLevel = v;
  level.ArtLevel = v;
  level.MergeBallLevelIncrement = v;
  level.ballNumbers.Clear();
  for (std::int32_t i = 0; i < v % 70; ++i) level.ballNumbers.Add(v);  // sizes change both ways
  return level;
}
KVUserSettings SettingsOf(std::int32_t v) {
  return {(v & 1) != 0, (v & 2) != 0, (v & 4) != 0};
}

bool SaveAll(std::int32_t v) {
  return KVSaveLoadManager::Save(PlayerOf(v), "ZentrovanPlayerData") &&
         KVSaveLoadManager::Save(LevelOf(v), "ZentrovanLevelData") &&
         KVSaveLoadManager::Save(SettingsOf(v), "ZentrovanUserSettings");
}

[[noreturn]] void SaveForever(std::int32_t from) {
  for (std::int32_t v = from;; ++v)
    if (!SaveAll(v)) _exit(3);
}

class KillDuringSave : public testing::TestWithParam<KVSaveLoadManagerMethods> {
 protected:
  void TearDown() override {
    KVSaveLoadManager::saveLoadMethod = std::make_unique<KVSaveLoadManagerMethodBinary>();
  }
};

TEST_P(KillDuringSave, EveryFileHoldsOneWholeVersionAfterEachKill) {
  TestSupport::TempDataDir data;
  KVSaveLoadManager::saveLoadMethod = CreateSaveLoadMethod(GetParam());
  Platform::LogCapture log;
  ASSERT_TRUE(SaveAll(0));

  std::mt19937 random(12345);
  // Up to 20 ms: a loaded machine (a parallel test run on two cores) may need that long for the
  // first whole save of an encrypted method, and every kill still lands inside a save loop.
  std::uniform_int_distribution<int> delayMicros(50, 20000);
  constexpr int Kills = 60;
  std::int32_t lastPlayer = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Each child starts again at the version last seen, so the files never skip one.
    if (child == 0) SaveForever(lastPlayer);
    usleep(static_cast<useconds_t>(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;

    const auto player = KVSaveLoadManager::Load<KVPlayerData>("ZentrovanPlayerData");
    const auto level = KVSaveLoadManager::Load<KVLevelData>("ZentrovanLevelData");
    const auto settings = KVSaveLoadManager::Load<KVUserSettings>("ZentrovanUserSettings");
    ASSERT_TRUE(player && level && settings) << "after kill " << kill;
    const std::int32_t v = player->currency;
    EXPECT_EQ(*level, LevelOf(level->ArtLevel)) << "after kill " << kill;
    // The files are written player, level, settings: the later ones lag by at most one version.
    EXPECT_TRUE(level->ArtLevel == v || level->ArtLevel == v - 1) << v << " " << level->ArtLevel;
    EXPECT_TRUE(*settings == SettingsOf(v) || *settings == SettingsOf(v - 1));
    EXPECT_GE(v, lastPlayer);
    lastPlayer = v;
  }
  EXPECT_GT(lastPlayer, 0) << "no kill landed after a save";
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
  for (const auto& entry : std::filesystem::directory_iterator(data.SaveFolder()))
    EXPECT_EQ(entry.path().string().find(".unreadable"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(AllMethods, KillDuringSave,
                         testing::Values(KVSaveLoadManagerMethods::Binary, KVSaveLoadManagerMethods::Json,
                                         KVSaveLoadManagerMethods::BinaryEncrypted,
                                         KVSaveLoadManagerMethods::JsonEncrypted),
                         [](const auto& p) {
                           std::string name;
                           for (char c : MethodName(p.param))
                             if (c != '-') name += c;
                           return name;
                         });

}  // namespace
