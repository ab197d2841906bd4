// The last good version of a record stays reachable while the game recovers it: a record whose live
// file is unreadable or missing beside a good companion loads the companion, and a process killed at
// any step of the first save after that comes back with the recovered or the new version, never with
// the defaults.

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "support/KillAtEveryStep.h"
#include "support/TempDataDir.h"
#include "tools/save/KVSaveLoadManager.h"

using namespace Korvane::Tools;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view Name = "ZentrovanLevelData";

KVLevelData LevelOf(std::int32_t artLevel, std::initializer_list<std::int32_t> balls) {
  KVLevelData level;
  level.ArtLevel = artLevel;
  level.ballNumbers.Clear();
  for (std::int32_t b : balls) level.ballNumbers.Add(b);
  return level;
}

struct Start {
  const char* what;
  std::optional<std::string> live;  // nothing: no live file beside the companion
};

TEST(KVSaveRecovery, AKillAtAnyStepOfTheFirstSaveAfterARecoveryLosesNothing) {
  const KVLevelData recovered = LevelOf(7, {16, 8, 2, 2, 2, 2});
  const KVLevelData next = LevelOf(8, {16, 8, 2});  // shorter: the write also cuts the file
  const Start starts[] = {{"an unreadable live file", std::string("not a record")},
                          {"no live file", std::nullopt}};
  for (const Start& start : starts) {
    SCOPED_TRACE(start.what);
    TestSupport::TempDataDir data;
    const fs::path live = data.SaveFolder() / std::string(Name);
    auto prepare = [&] {
      KVSaveLoadManager::DeleteSaveFolder();
      KVSaveLoadManager::ResetFailures();
      ASSERT_TRUE(KVSaveLoadManager::Save(recovered, Name));
      ASSERT_TRUE(KVSaveLoadManager::Save(LevelOf(1, {2}), Name));  // the companion now holds `recovered`
      if (start.live)
        TestSupport::WriteBytes(live, TestSupport::Bytes(*start.live));
      else
        fs::remove(live);
    };
    auto act = [&] {
      Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
      const auto loaded = KVSaveLoadManager::Load<KVLevelData>(Name);
      return loaded == recovered && KVSaveLoadManager::Save(next, Name);
    };
    auto check = [&](int step) {
      KVSaveLoadManager::ResetFailures();  // as a new process
      Platform::LogCapture log;
      const auto loaded = KVSaveLoadManager::Load<KVLevelData>(Name);
      ASSERT_TRUE(loaded) << "killed before step " << step << ": the record came back from its defaults";
      EXPECT_TRUE(*loaded == recovered || *loaded == next) << "killed before step " << step;
    };
    const int steps = TestSupport::KillAtEveryStep(prepare, act, check);
    EXPECT_GE(steps, 5) << "the save made fewer steps than a write and a recovery take";

    // Run to its end: the new version is live, the broken file kept, the recovered one in the companion.
    KVSaveLoadManager::ResetFailures();
    EXPECT_EQ(KVSaveLoadManager::Load<KVLevelData>(Name), next);
    KVSaveBytes expected;
    KVSaveLoadManager::saveLoadMethod->Save(KVSaveObject(recovered), expected);
    EXPECT_EQ(TestSupport::ReadBytes(live.string() + ".swap"),
              std::vector<std::uint8_t>(expected.begin(), expected.end()))
        << "the companion holds the recovered version";
  }
}

TEST(KVSaveRecovery, TheUnreadableFileIsKeptAsideAtTheNextSaveNotAtLoad) {
  TestSupport::TempDataDir data;
  KVSaveLoadManager::ResetFailures();
  const fs::path live = data.SaveFolder() / std::string(Name);
  ASSERT_TRUE(KVSaveLoadManager::Save(LevelOf(3, {2}), Name));
  ASSERT_TRUE(KVSaveLoadManager::Save(LevelOf(4, {2}), Name));
  TestSupport::WriteBytes(live, TestSupport::Bytes("broken"));
  Platform::LogCapture log;
  EXPECT_EQ(KVSaveLoadManager::Load<KVLevelData>(Name), LevelOf(3, {2}));
  EXPECT_EQ(KVSaveLoadManager::Load<KVLevelData>(Name), LevelOf(3, {2}));
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u) << "said once";
  EXPECT_EQ(TestSupport::ReadBytes(live), TestSupport::Bytes("broken")) << "nothing moves at load";
  ASSERT_TRUE(KVSaveLoadManager::Save(LevelOf(5, {2}), Name));
  EXPECT_EQ(TestSupport::ReadBytes(live.string() + ".unreadable"), TestSupport::Bytes("broken"));
  EXPECT_EQ(KVSaveLoadManager::Load<KVLevelData>(Name), LevelOf(5, {2}));
  fs::remove(live);
  EXPECT_EQ(KVSaveLoadManager::Load<KVLevelData>(Name), LevelOf(3, {2}))
      << "the companion, beside no live file";
  KVSaveLoadManager::DeleteSave(Name);
  EXPECT_FALSE(KVSaveLoadManager::Load<KVLevelData>(Name)) << "a deleted save stays deleted";
}

}  // namespace
