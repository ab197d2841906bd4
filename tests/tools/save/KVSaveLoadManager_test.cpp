// The save/load manager: folder layout, atomic replacement, unreadable files kept aside, write failures.

#include "tools/save/KVSaveLoadManager.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "platform/log/Log.h"
#include "support/TempDataDir.h"
#include "tools/save/KVSaveLoadManagerMethods.h"

using namespace Korvane::Tools;
namespace fs = std::filesystem;
using Platform::LogCapture;
using Platform::LogLevel;
using TestSupport::Bytes;
using TestSupport::Fixture;
using TestSupport::ReadBytes;
using TestSupport::TempDataDir;
using TestSupport::WriteBytes;

namespace {

// Restores the binary method whatever a test installed.
class SaveLoadManagerTest : public testing::Test {
 protected:
  // The save method is a static member shared by the whole process, so one left installed here
  // would decide the bytes of the next test. gtest runs TearDown even when an ASSERT has ended the
  // test body early.
  void TearDown() override {
    KVSaveLoadManager::saveLoadMethod = std::make_unique<KVSaveLoadManagerMethodBinary>();
  }
  // gtest builds a new fixture object for each test, so each one starts with its own data folder
  // and no saves left by another.
  TempDataDir data;
};

// Appends 1 to `count` to the default list, which already holds {2}: LevelWithBalls(3) has the
// balls {2, 1, 2, 3}, and LevelWithBalls(0) equals a default level.
KVLevelData LevelWithBalls(int count) {
  KVLevelData level;
  for (int i = 0; i < count; ++i) level.ballNumbers.Add(i + 1);
  return level;
}

TEST_F(SaveLoadManagerTest, LoadingBeforeAnySaveGivesNothingAndCreatesNothing) {
  LogCapture log;
  EXPECT_FALSE(KVSaveLoadManager::Load<KVPlayerData>("ZentrovanPlayerData").has_value());
  EXPECT_FALSE(fs::exists(data.Path() / "KVData"));
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SaveLoadManagerTest, TheFirstSaveCreatesEveryFolderAndWritesTheDocumentedPath) {
  ASSERT_TRUE(KVSaveLoadManager::Save(KVPlayerData{}, "ZentrovanPlayerData"));
  EXPECT_EQ(ReadBytes(data.SaveFolder() / "ZentrovanPlayerData"), Fixture("player_default.bin"));
  // A folder argument takes the place of the default KVSaveLoadManager folder under KVData, and
  // nested folders are created in one call.
  ASSERT_TRUE(KVSaveLoadManager::Save(KVUserSettings{}, "settings", "outer/inner"));
  EXPECT_TRUE(fs::is_regular_file(data.Path() / "KVData/outer/inner/settings"));
  EXPECT_EQ(KVSaveLoadManager::DetermineSavePath(), data.Path().string() + "/KVData/KVSaveLoadManager/");
}

TEST_F(SaveLoadManagerTest, EverySaveLeavesExactlyTheNewBytesWhateverWasThereBefore) {
  const fs::path file = data.SaveFolder() / "ZentrovanLevelData";
  // Starts from junk far longer than any record saved below, so a save that overwrote in place
  // without cutting the file would leave a tail of 'x' bytes.
  WriteBytes(file, Bytes(std::string(3000, 'x')));
  // Growing and shrinking contents, so the file and its companion change size both ways.
  for (int balls : {1, 40, 0, 17, 1, 100, 3}) {
    SCOPED_TRACE(balls);
    const KVLevelData level = LevelWithBalls(balls);
    ASSERT_TRUE(KVSaveLoadManager::Save(level, "ZentrovanLevelData"));
    KVSaveBytes expected;
    // The expected bytes come straight from the method, past the manager, so the file must hold
    // the method's output with nothing added before or after it.
    KVSaveLoadManagerMethodBinary().Save(level, expected);
    EXPECT_EQ(ReadBytes(file), expected);
    EXPECT_EQ(KVSaveLoadManager::Load<KVLevelData>("ZentrovanLevelData"), level);
  }
  ASSERT_TRUE(KVSaveLoadManager::Save(KVLevelData{}, "ZentrovanLevelData"));
  const auto once = ReadBytes(file);
  // Saving an equal record again must give identical bytes: nothing in the file may depend on the
  // time or on the number of saves.
  ASSERT_TRUE(KVSaveLoadManager::Save(KVLevelData{}, "ZentrovanLevelData"));
  EXPECT_EQ(ReadBytes(file), once);
  EXPECT_EQ(once, Fixture("level_default.bin"));
}

TEST_F(SaveLoadManagerTest, TheActiveMethodDecidesTheBytes) {
  // Save and Load both go through this one pointer. The method is built without a pass phrase, so
  // the fixture comparison also pins the default one.
  KVSaveLoadManager::saveLoadMethod = std::make_unique<KVSaveLoadManagerMethodJsonEncrypted>();
  ASSERT_TRUE(KVSaveLoadManager::Save(KVUserSettings{}, "ZentrovanUserSettings"));
  EXPECT_EQ(ReadBytes(data.SaveFolder() / "ZentrovanUserSettings"), Fixture("settings_default.json.enc"));
  EXPECT_EQ(KVSaveLoadManager::Load<KVUserSettings>("ZentrovanUserSettings"), KVUserSettings{});
}

// One way a live file can be bad: its bytes, the method that will read it, and a fragment of the
// message the log must then contain.
struct Unreadable {
  const char* what;
  std::vector<std::uint8_t> bytes;
  KVSaveLoadManagerMethods method;
  const char* reason;
};

TEST_F(SaveLoadManagerTest, AnUnreadableFileIsLoggedIgnoredAndKeptAsideAtTheNextSave) {
  const auto level = Fixture("level_default.bin");
  const Unreadable cases[] = {
      {"broken",
       [&] {
         auto b = level;
         // Changes one byte in a copy, because `level` is needed whole for the truncated case that
         // follows.
         b[0x5D] = 'X';
         return b;
       }(),
       KVSaveLoadManagerMethods::Binary, "unsupported class"},
      {"truncated", {level.begin(), level.begin() + 300}, KVSaveLoadManagerMethods::Binary, "stream ends"},
      {"empty", {}, KVSaveLoadManagerMethods::Binary, "empty"},
      {"another record", Fixture("player_default.bin"), KVSaveLoadManagerMethods::Binary,
       "holds a KVPlayerData"},
      {"broken JSON", Bytes("{\"CurrentLevel\":"), KVSaveLoadManagerMethods::Json, "parse error"},
      {"wrong pass phrase", Fixture("level_default.bin.enc"), KVSaveLoadManagerMethods::BinaryEncrypted,
       "decrypted"},
  };
  for (const Unreadable& c : cases) {
    SCOPED_TRACE(c.what);
    // The phrase is passed in each case, but only the last one, which reads an encrypted file, is
    // meant to fail because of it.
    KVSaveLoadManager::saveLoadMethod = CreateSaveLoadMethod(c.method, "not the pass phrase used");
    const fs::path file = data.SaveFolder() / "ZentrovanLevelData";
    const fs::path kept = data.SaveFolder() / "ZentrovanLevelData.unreadable";
    // The cases share one data folder. The copy kept by the previous case would otherwise fail the
    // check that loading sets nothing aside.
    fs::remove(kept);
    fs::remove(file.string() + ".swap");  // no earlier version to fall back to
    WriteBytes(file, c.bytes);
    LogCapture log;
    EXPECT_FALSE(KVSaveLoadManager::Load<KVLevelData>("ZentrovanLevelData").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_TRUE(log.Contains(c.reason));
    EXPECT_FALSE(fs::exists(kept));  // loading alone changes no file

    ASSERT_TRUE(KVSaveLoadManager::Save(KVLevelData{}, "ZentrovanLevelData"));
    EXPECT_EQ(ReadBytes(kept), c.bytes);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, kept.string()));
    // The live file is readable by now, so this save has nothing to set aside. Moving it anyway
    // would replace the kept bytes with a good record and lose the original ones.
    ASSERT_TRUE(KVSaveLoadManager::Save(LevelWithBalls(3), "ZentrovanLevelData"));
    EXPECT_EQ(ReadBytes(kept), c.bytes);  // set aside once, not again
    EXPECT_EQ(KVSaveLoadManager::Load<KVLevelData>("ZentrovanLevelData"), LevelWithBalls(3));
  }
}

TEST_F(SaveLoadManagerTest, AFailedWriteIsLoggedAndLeavesTheOldFile) {
  ASSERT_TRUE(KVSaveLoadManager::Save(KVPlayerData{}, "ZentrovanPlayerData"));
  const fs::path file = data.SaveFolder() / "ZentrovanPlayerData";
  LogCapture log;
  {
    // A file-size limit stands in for a full disk (root ignores read-only folders).
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, the write
    // fails with an error instead, which is the path under test.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    fs::remove(data.SaveFolder() / "ZentrovanPlayerData.swap");
    rlimit tiny = old;
    // Only the soft limit drops, to 16 bytes, less than any record needs. The hard limit stays as
    // it was, so an unprivileged process can raise the soft one again.
    tiny.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tiny);
    KVPlayerData richer;
    richer.currency = 999;
    // EXPECT rather than ASSERT: a fatal failure would return from here and leave the limit and
    // the signal setting in force for the rest of the process.
    EXPECT_FALSE(KVSaveLoadManager::Save(richer, "ZentrovanPlayerData"));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
  EXPECT_EQ(ReadBytes(file), Fixture("player_default.bin"));

  log.Clear();
  // A regular file named KVData makes it impossible to create the save folder, so this save fails
  // before there is any file to write.
  WriteBytes(data.Path() / "blocked" / "KVData", Bytes("a file where a folder belongs"));
  setenv("ZENTROVAN_DATA_DIR", (data.Path() / "blocked").c_str(), 1);
  EXPECT_FALSE(KVSaveLoadManager::Save(KVPlayerData{}, "ZentrovanPlayerData"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ZentrovanPlayerData"));
}

TEST_F(SaveLoadManagerTest, DeletingRemovesSavesAndWholeFoldersButNothingThatIsMissing) {
  LogCapture log;
  KVSaveLoadManager::DeleteSave("ZentrovanPlayerData");
  KVSaveLoadManager::DeleteSaveFolder("nowhere");
  EXPECT_TRUE(log.Entries().empty());

  ASSERT_TRUE(KVSaveLoadManager::Save(KVPlayerData{}, "ZentrovanPlayerData"));
  // The second save turns the first version into the companion, so the empty folder below proves
  // that DeleteSave removes both files.
  ASSERT_TRUE(KVSaveLoadManager::Save(KVPlayerData{}, "ZentrovanPlayerData"));  // leaves a swap file
  KVSaveLoadManager::DeleteSave("ZentrovanPlayerData");
  EXPECT_TRUE(fs::is_empty(data.SaveFolder()));

  ASSERT_TRUE(KVSaveLoadManager::Save(KVPlayerData{}, "a", "doomed/deeper/deepest"));
  const fs::path doomed = data.Path() / "KVData" / "doomed";
  fs::permissions(doomed / "deeper/deepest/a", fs::perms::owner_read);
  // Without write permission on this folder an ordinary user cannot remove what is in it, so a
  // plain recursive delete would stop here. DeleteSaveFolder has to get past that without logging
  // anything.
  fs::permissions(doomed / "deeper", fs::perms::owner_read | fs::perms::owner_exec);
  // A link out of the folder is removed, never followed.
  WriteBytes(data.Path() / "outside" / "keep", Bytes("keep"));
  fs::create_directory_symlink(data.Path() / "outside", doomed / "link");
  KVSaveLoadManager::DeleteSaveFolder("doomed");
  EXPECT_FALSE(fs::exists(doomed));
  EXPECT_TRUE(fs::exists(data.Path() / "outside" / "keep"));
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
