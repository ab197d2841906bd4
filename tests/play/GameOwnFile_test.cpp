// The game's own files keep the last good version reachable like the records do: nothing moves at
// load, a kill at any step of the first write after a recovery comes back with the recovered or the
// new content, and a file too large to be the game's is refused unread.

#include "play/GameOwnFile.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "support/KillAtEveryStep.h"
#include "support/TempDataDir.h"
#include "tools/save/KVSaveLoadManager.h"

namespace fs = std::filesystem;
using Korvane::Tools::KVSaveLoadManager;

namespace {

constexpr std::string_view Name = "ZentrovanStatistics";

TEST(GameOwnFile, AKillAtAnyStepOfTheFirstWriteAfterARecoveryLosesNothing) {
  const nlohmann::json recovered = {
      {"blocksBroken", 123456}, {"secondsPlayed", 3600.5}, {"note", "the long one"}};
  const nlohmann::json next = {{"blocksBroken", 123457}};
  for (const bool liveExists : {true, false}) {
    SCOPED_TRACE(liveExists ? "an unreadable live file" : "no live file");
    TestSupport::TempDataDir data;
    const fs::path live = data.SaveFolder() / std::string(Name);
    auto prepare = [&] {
      KVSaveLoadManager::DeleteSaveFolder();
      KVSaveLoadManager::ResetFailures();
      ASSERT_TRUE(GameOwnFile::Write(Name, recovered));
      ASSERT_TRUE(GameOwnFile::Write(Name, {{"blocksBroken", 1}}));
      if (liveExists)
        TestSupport::WriteBytes(live, TestSupport::Bytes("{\"blocksBroken\": 12"));
      else
        fs::remove(live);
    };
    auto act = [&] {
      Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
      return GameOwnFile::Read(Name) == recovered && GameOwnFile::Write(Name, next);
    };
    auto check = [&](int step) {
      KVSaveLoadManager::ResetFailures();
      Platform::LogCapture log;
      const auto read = GameOwnFile::Read(Name);
      ASSERT_TRUE(read) << "killed before step " << step << ": the figures came back as zeros";
      EXPECT_TRUE(*read == recovered || *read == next)
          << "killed before step " << step << ": " << read->dump();
    };
    EXPECT_GE(TestSupport::KillAtEveryStep(prepare, act, check), 5);
    KVSaveLoadManager::ResetFailures();
    EXPECT_EQ(GameOwnFile::Read(Name), next);
    if (liveExists) {
      EXPECT_EQ(TestSupport::ReadBytes(live.string() + ".unreadable"),
                TestSupport::Bytes("{\"blocksBroken\": 12"));
    }
  }
}

TEST(GameOwnFile, AFileTooLargeToBeTheGamesIsRefusedUnread) {
  TestSupport::TempDataDir data;
  KVSaveLoadManager::ResetFailures();
  ASSERT_TRUE(GameOwnFile::Write(Name, {{"blocksBroken", 5}}));
  ASSERT_TRUE(GameOwnFile::Write(Name, {{"blocksBroken", 6}}));
  // 15 MB of numbers: a valid object the JSON parser would take hundreds of megabytes for.
  std::string text = "{\"hitPoints\":[1";
  while (text.size() < (15u << 20)) text += ",1234567";
  text += "]}";
  TestSupport::WriteBytes(data.SaveFolder() / std::string(Name), TestSupport::Bytes(text));
  Platform::LogCapture log;
  EXPECT_EQ(GameOwnFile::Read(Name), nlohmann::json({{"blocksBroken", 5}})) << "the previous version";
  EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "is too large"));
}

}  // namespace
