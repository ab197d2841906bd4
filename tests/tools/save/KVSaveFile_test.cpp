// Saves that nothing on disk can hang, redirect or stop: only regular files are read, the game's own
// companion files are repaired, odd entries at a save name are kept aside, the previous version comes
// back from the companion, values the game cannot play are refused, and a failing disk is said once.

#include "tools/save/KVSaveFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/log/Log.h"
#include "support/TempDataDir.h"
#include "tools/save/KVSaveFlusher.h"
#include "tools/save/KVSaveFolderLock.h"
#include "tools/save/KVSaveLoadManager.h"
#include "tools/save/KVSaveLoadManagerMethods.h"
#include "tools/save/records/KVSaveRecordRanges.h"

using namespace Korvane::Tools;
namespace fs = std::filesystem;
using Platform::LogCapture;
using Platform::LogLevel;
using TestSupport::Bytes;
using TestSupport::ReadBytes;
using TestSupport::TempDataDir;
using TestSupport::WriteBytes;

namespace {

// The save manager uses this name as the file name as it stands, so the paths built below have no
// extension.
constexpr const char* Name = "ZentrovanPlayerData";

// The manager keeps its failure counts and said-once state in static calls that outlive a test, so
// both are cleared before and after. A warning already given in one test would otherwise be
// missing from the next.
class SaveFileTest : public testing::Test {
 public:
  void SetUp() override { KVSaveLoadManager::ResetFailures(); }
  void TearDown() override { KVSaveLoadManager::ResetFailures(); }
  fs::path Live() const { return data.SaveFolder() / Name; }
  fs::path Swap() const { return data.SaveFolder() / (std::string(Name) + ".swap"); }
  // Target for the links planted below: a save written through a link would show up here.
  fs::path Outside() const { return data.Path() / "outside"; }
  TempDataDir data;
};

KVPlayerData Player(std::int32_t currency) {
  return {currency};
}

struct Hostile {
  const char* what;
  std::function<void(const SaveFileTest&)> make;  // puts the odd entry in place
  const char* loadSays;                           // in the load's error line; null: the load reads
  const char* keptAs;                             // where the odd entry ends up; null: replaced
};

TEST_F(SaveFileTest, OddEntriesAtASaveNameNeitherHangNorRedirectNorStopSaving) {
  // Opening a FIFO for reading blocks until a writer comes, which is how a careless load would
  // hang. ASSERT_EQ leaves just this lambda when it fails, not the test.
  const auto fifo = [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); };
  const Hostile cases[] = {
      {"a FIFO at the save name", [&](const SaveFileTest& t) { fifo(t.Live()); }, "a FIFO", ".unreadable"},
      {"a link to a FIFO",
       [&](const SaveFileTest& t) {
         // The expected message names the link and not the FIFO behind it, so the entry itself
         // must be judged, without following it.
         fifo(t.Outside());
         fs::create_symlink(t.Outside(), t.Live());
       },
       "a symbolic link", ".unreadable"},
      {"a dangling link", [](const SaveFileTest& t) { fs::create_symlink(t.Outside(), t.Live()); },
       "a symbolic link", ".unreadable"},
      {"a link to a good save elsewhere",
       [](const SaveFileTest& t) {
         // The target is a valid save of 5. A load that followed the link would succeed, and the
         // check that nothing was loaded would catch it.
         KVSaveBytes bytes;
         KVSaveLoadManagerMethodBinary().Save(Player(5), bytes);
         WriteBytes(t.Outside(), bytes);
         fs::create_symlink(t.Outside(), t.Live());
       },
       "a symbolic link", ".unreadable"},
      {"a folder at the save name",
       [](const SaveFileTest& t) { WriteBytes(t.Live() / "inside", Bytes("keep")); }, "a folder",
       ".unreadable"},
      {"a folder as companion",
       [](const SaveFileTest& t) {
         // A live save comes first, so that the companion is the one odd entry.
         ASSERT_TRUE(KVSaveLoadManager::Save(Player(1), Name));
         WriteBytes(t.Swap() / "inside", Bytes("keep"));
       },
       nullptr, ".swap.unreadable"},
      {"a link as companion",
       [](const SaveFileTest& t) {
         ASSERT_TRUE(KVSaveLoadManager::Save(Player(1), Name));
         WriteBytes(t.Outside(), Bytes("not ours"));
         // create_symlink throws if the path exists, so this relies on a single save leaving no
         // companion behind.
         fs::create_symlink(t.Outside(), t.Swap());
       },
       nullptr, nullptr},
      {"a dangling link as companion",
       [](const SaveFileTest& t) { fs::create_symlink(t.Outside() / "nothing", t.Swap()); }, nullptr,
       nullptr},
      {"a FIFO as companion", [&](const SaveFileTest& t) { fifo(t.Swap()); }, nullptr, nullptr},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder. remove_all deletes a link itself and not what it
    // points to.
    fs::remove_all(data.Path());
    fs::create_directories(data.SaveFolder());
    KVSaveLoadManager::ResetFailures();
    c.make(*this);
    // Capture starts after the entry is in place, so lines from the setup's own save don't count.
    // It stays open over the load and the saves, and the warning checked below may come from
    // either.
    LogCapture log;
    const auto loaded = KVSaveLoadManager::Load<KVPlayerData>(Name);  // returns at once, whatever is there
    // With a null loadSays the first load's result is left unchecked. The last two cases plant a
    // companion without any live file, so there is no value to expect there.
    if (c.loadSays) {
      EXPECT_FALSE(loaded.has_value());
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.loadSays))
          << (log.Entries().empty() ? "" : log.Entries()[0].message);
    }
    // The saves write 100, 101 and 102, so the load must give 102. One save alone need not leave a
    // companion, and the checks below ask for one.
    for (int save = 0; save < 3; ++save) ASSERT_TRUE(KVSaveLoadManager::Save(Player(100 + save), Name));
    EXPECT_EQ(KVSaveLoadManager::Load<KVPlayerData>(Name), Player(102));
    // symlink_status looks at the entry itself. Plain status would follow a link and accept one
    // that leads to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Live())));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Swap())));
    if (c.keptAs) {
      const fs::path kept = data.SaveFolder() / (std::string(Name) + c.keptAs);
      // Asked through symlink_status because a kept link may dangle, and exists on the bare path
      // would then say no.
      EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
      EXPECT_TRUE(log.Contains(LogLevel::Warning, kept.string()));
    }
    // Nothing outside the save folder was written through a link, and a folder's content is kept.
    if (std::string(c.what) == "a link as companion") {
      EXPECT_EQ(ReadBytes(Outside()), Bytes("not ours"));
    }
    if (std::string(c.what) == "a folder at the save name") {
      EXPECT_EQ(ReadBytes(data.SaveFolder() / (std::string(Name) + ".unreadable") / "inside"), Bytes("keep"));
    }
  }
}

TEST_F(SaveFileTest, AnUnreadableFileGivesThePreviousVersionAndIsNeverOverwritten) {
  ASSERT_TRUE(KVSaveLoadManager::Save(Player(10), Name));
  ASSERT_TRUE(KVSaveLoadManager::Save(Player(20), Name));  // the companion now holds 10
  // Takes the third name in advance. The rounds must use .unreadable, then .unreadable.1, then
  // step over .unreadable.2 to .unreadable.3.
  WriteBytes(data.SaveFolder() / (std::string(Name) + ".unreadable.2") / "x", Bytes("a folder in the way"));
  const std::vector<std::string> expectKept = {".unreadable", ".unreadable.1", ".unreadable.3"};
  for (std::size_t round = 0; round < expectKept.size(); ++round) {
    SCOPED_TRACE(round);
    const auto garbage = Bytes("garbage " + std::to_string(round));
    WriteBytes(Live(), garbage);
    LogCapture log;
    const auto loaded = KVSaveLoadManager::Load<KVPlayerData>(Name);
    ASSERT_TRUE(loaded.has_value());
    // Round 0 gets 10 from the companion. It then saves 30 twice, so round 1 expects 30 + 1 - 1 =
    // 30, and round 2 expects the 31 that round 1 saved.
    EXPECT_EQ(loaded->currency, round == 0 ? 10 : 30 + static_cast<int>(round) - 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Loaded the previous version"));
    KVSaveLoadManager::Load<KVPlayerData>(Name);
    // Counted before the saves below, since those may log a warning about the file they put aside.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "said once however often it loads";
    // The first save puts the garbage aside and writes a good live file. The second brings that
    // same value into the companion, where the next round's load must find it.
    ASSERT_TRUE(KVSaveLoadManager::Save(Player(30 + static_cast<int>(round)), Name));
    ASSERT_TRUE(KVSaveLoadManager::Save(Player(30 + static_cast<int>(round)), Name));
    EXPECT_EQ(ReadBytes(data.SaveFolder() / (std::string(Name) + expectKept[round])), garbage);
  }
  // With no readable companion either, the record is missing and the game takes its defaults.
  WriteBytes(Live(), Bytes("garbage"));
  WriteBytes(Swap(), Bytes("more garbage"));
  LogCapture log;
  EXPECT_FALSE(KVSaveLoadManager::Load<KVPlayerData>(Name).has_value());
}

TEST_F(SaveFileTest, ValuesTheGameCannotPlayAreRefusedLikeAnUnreadableFile) {
  struct Case {
    const char* what;
    std::function<void(KVLevelData&)> change;
    const char* says;
  };
  // A default level holds one ball numbered 2, which gives Set(0, -4) an index to write to. The
  // last case adds while the count is at most MaxBalls, so it stops one past the limit, at 4097
  // balls for a limit of 4096.
  const Case cases[] = {
      {"a negative art level", [](KVLevelData& l) { l.ArtLevel = -1; }, "ArtLevel is -1"},
      {"a negative upgrade level", [](KVLevelData& l) { l.MergeBallLevel = -7; }, "MergeBallLevel is -7"},
      {"a ball numbered 0", [](KVLevelData& l) { l.ballNumbers.Add(0); }, "numbered 0"},
      {"a negative ball", [](KVLevelData& l) { l.ballNumbers.Set(0, -4); }, "numbered -4"},
      {"too many balls",
       [](KVLevelData& l) {
         while (l.ballNumbers.Count() <= MaxBalls) l.ballNumbers.Add(2);
       },
       "4097 balls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KVSaveLoadManager::ResetFailures();
    fs::remove_all(data.SaveFolder());
    KVLevelData level;
    c.change(level);
    EXPECT_NE(FindOutOfRange(level), "");
    KVSaveBytes bytes;
    // The binary method writes the values without a range check, so the file is well formed and
    // the load has nothing but its values to refuse.
    KVSaveLoadManagerMethodBinary().Save(level, bytes);
    WriteBytes(data.SaveFolder() / "ZentrovanLevelData", bytes);
    LogCapture log;
    EXPECT_FALSE(KVSaveLoadManager::Load<KVLevelData>("ZentrovanLevelData").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.says));
    ASSERT_TRUE(KVSaveLoadManager::Save(KVLevelData{}, "ZentrovanLevelData"));
    // The refused file must survive the next save byte for byte under the kept name.
    EXPECT_EQ(ReadBytes(data.SaveFolder() / "ZentrovanLevelData.unreadable"), bytes);
  }
  // The upper edge: exactly MaxBalls balls still pass, as does 1 << 30 (1073741824), the largest
  // power of two an int32 holds.
  KVLevelData full;
  while (full.ballNumbers.Count() < MaxBalls) full.ballNumbers.Add(1 << 30);
  full.CurrentLevel = 1 << 30;
  EXPECT_EQ(FindOutOfRange(full), "");
  KVPlayerData broke{-500};  // currency may go negative: the game allows it
  EXPECT_EQ(FindOutOfRange(broke), "");
}

// A file-size limit stands in for a full disk (root ignores read-only folders).
class DiskFull {
 public:
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, write fails with an error instead, so it is ignored before the limit drops. Lowering
  // just the soft limit lets an ordinary process raise it again.
  DiskFull() {
    getrlimit(RLIMIT_FSIZE, &_old);
    _previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = _old;
    tiny.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tiny);
  }
  // Undone in reverse order: the limit goes back first, so the default signal action never meets
  // the tiny limit.
  ~DiskFull() {
    setrlimit(RLIMIT_FSIZE, &_old);
    std::signal(SIGXFSZ, _previous);
  }

 private:
  rlimit _old{};
  void (*_previous)(int) = nullptr;
};

TEST_F(SaveFileTest, AFailingDiskIsSaidOnceThenCounted) {
  ASSERT_TRUE(KVSaveLoadManager::Save(Player(1), Name));
  // With no companion left, the 1 loaded after the failures can come from the live file alone.
  // remove does nothing if the file isn't there.
  fs::remove(Swap());
  LogCapture log;
  {
    // The limit covers the whole process, so it is kept to this block and lifted before the
    // checks.
    DiskFull full;
    for (int i = 0; i < 50; ++i) {
      EXPECT_FALSE(KVSaveLoadManager::Save(Player(i), Name));
      EXPECT_FALSE(KVSaveLoadManager::Save(KVUserSettings{}, "ZentrovanUserSettings"));
    }
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "one line per file and kind of failure";
  EXPECT_TRUE(log.Contains(LogLevel::Error, Live().string()));
  const auto& failures = KVSaveLoadManager::GetSaveFailures();
  // 50 rounds of two files make 100 failures. Each file has its first failure logged and the other
  // 49 counted.
  EXPECT_EQ(failures.failed, 100);
  EXPECT_TRUE(failures.lastFailed);
  EXPECT_EQ(failures.kind, "disk full");
  EXPECT_EQ(KVSaveLoadManager::Load<KVPlayerData>(Name), Player(1));  // the old save is whole

  // A save that works again reports its own file's 49. The settings file has had no such save, so
  // its count waits for ReportFailureCounts.
  ASSERT_TRUE(KVSaveLoadManager::Save(Player(2), Name));
  EXPECT_FALSE(KVSaveLoadManager::GetSaveFailures().lastFailed);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "49 more saves of " + Live().string() + " failed (disk full)"));
  KVSaveLoadManager::ReportFailureCounts();
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "49 more saves of " + (data.SaveFolder() / "ZentrovanUserSettings").string()));
  const std::size_t lines = log.Entries().size();
  KVSaveLoadManager::ReportFailureCounts();
  EXPECT_EQ(log.Entries().size(), lines) << "each count said once";
}

// Two lock objects in one process must exclude each other just as two processes do. Acquire also
// creates the folder when it is missing.
TEST(SaveFolderLock, OneHolderAtATimeAndFreedWithItsHolder) {
  TempDataDir data;
  const std::string folder = (data.Path() / "saves").string();
  KVSaveFolderLock first, second;
  std::string error;
  ASSERT_EQ(first.Acquire(folder, error), KVSaveFolderLock::Result::Locked) << error;
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(second.Acquire(folder, error), KVSaveFolderLock::Result::InUse);
  EXPECT_NE(error.find(folder), std::string::npos);
  first.Release();
  EXPECT_EQ(second.Acquire(folder, error), KVSaveFolderLock::Result::Locked);

  // A process that dies holding it frees it.
  second.Release();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KVSaveFolderLock held;
    std::string e;
    // Once locked, the child kills itself and the 0 after the comma is not reached; otherwise it
    // exits with 3. Ending by a signal therefore proves that it held the lock. _exit skips the
    // exit handlers inherited from the parent.
    _exit(held.Acquire(folder, e) == KVSaveFolderLock::Result::Locked ? (raise(SIGKILL), 0) : 3);
  }
  int status = 0;
  // Waiting makes sure the child is gone before the lock is tried again.
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(first.Acquire(folder, error), KVSaveFolderLock::Result::Locked);

  WriteBytes(data.Path() / "file", Bytes("x"));
  EXPECT_EQ(second.Acquire((data.Path() / "file").string(), error), KVSaveFolderLock::Result::Failed);
}

TEST_F(SaveFileTest, WrittenFilesAreSyncedInTheBackgroundAndAcrossFork) {
  KVSaveFlusher::SetEnabled(true);
  const long before = KVSaveFlusher::FlushCount();
  ASSERT_TRUE(KVSaveLoadManager::Save(Player(1), Name));
  // Polls for up to 500 x 10 ms = 5 s, as the flush happens on another thread.
  for (int i = 0; i < 500 && KVSaveFlusher::FlushCount() == before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(KVSaveFlusher::FlushCount(), before);
  // Many saves within one period share one flush.
  const long after = KVSaveFlusher::FlushCount();
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(KVSaveLoadManager::Save(Player(i), Name));
  // Zero is fine too: the period may not have ended yet.
  EXPECT_LE(KVSaveFlusher::FlushCount() - after, 1);
  // A child forked while the worker runs saves and syncs by itself, without waiting on the parent's.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Fork copies the calling thread alone, so the child has no worker and FlushNow must do the
    // sync itself.
    const bool ok = KVSaveLoadManager::Save(Player(7), Name) && KVSaveFlusher::FlushNow();
    _exit(ok ? 0 : 1);
  }
  // waitpid leaves status alone while the child runs, and -1 doesn't read as a normal exit. After
  // 1000 x 10 ms = 10 s a hung child is therefore killed and the check fails.
  int status = -1;
  for (int i = 0; i < 1000 && waitpid(child, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!WIFEXITED(status)) kill(child, SIGKILL);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child hung or failed";
  EXPECT_TRUE(KVSaveFlusher::FlushNow());
  EXPECT_EQ(KVSaveFlusher::TakeError(), "");
  // The switch is static, so leaving it on would carry over to later tests in this process.
  KVSaveFlusher::SetEnabled(false);
}

}  // namespace
