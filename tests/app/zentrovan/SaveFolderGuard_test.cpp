// The game and the save tool against what a player's disk may hold: a second game on the same folder,
// hostile entries at the save names, a full and a read-only disk. Every answer is a clear message and
// an exit code; nothing hangs and nothing the player had is lost.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "support/RunCommand.h"
#include "support/TempDataDir.h"
#include "tools/save/KVSaveFolderLock.h"
#include "tools/save/KVSaveLoadManager.h"
#include "tools/save/KVSaveLoadManagerMethods.h"

namespace fs = std::filesystem;
using Korvane::Tools::KVSaveFolderLock;
using Korvane::Tools::KVSaveLoadManager;
using TestSupport::Bytes;
using TestSupport::ReadBytes;
using TestSupport::TempDataDir;
using TestSupport::WriteBytes;

namespace {

using Outcome = TestSupport::CommandResult;

// Runs a built tool with a time limit, so a hang fails the test instead of stalling it.
Outcome Shell(const std::string& tool, const std::string& args) {
  return TestSupport::RunCommand("timeout 60 '" + std::string(ZV_BINARY_DIR) + "/app/" + tool + "' " + args);
}

Outcome Game(const std::string& args = "--headless --seconds 3 --autoplay --seed 5 --progress 0") {
  return Shell("zentrovan", args);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::vector<std::uint8_t> Encoded(const Korvane::Tools::KVSaveObject& object) {
  Korvane::Tools::KVSaveBytes bytes;
  Korvane::Tools::KVSaveLoadManagerMethodBinary().Save(object, bytes);
  return bytes;
}

// A game played in a child process, its output in a file; ended (and reaped) with the test however
// the test ends, so a failed assertion never leaves a game holding a folder.
class ChildGame {
 public:
  ChildGame(const std::string& args, const fs::path& output) : _output(output) {
    // Everything the child needs is made before the fork: it only opens, redirects and execs.
    const std::string game = std::string(ZV_BINARY_DIR) + "/app/zentrovan";
    std::vector<std::string> words{game};
    std::istringstream in(args);
    for (std::string w; in >> w;) words.push_back(w);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    _pid = fork();
    if (_pid == 0) {
      const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd >= 0) {
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
      }
      execv(game.c_str(), argv.data());
      _exit(127);
    }
  }
  ~ChildGame() { Stop(); }
  ChildGame(const ChildGame&) = delete;
  ChildGame& operator=(const ChildGame&) = delete;

  bool Started() const { return _pid > 0; }
  std::string Output() const {
    const auto bytes = ReadBytes(_output);
    return {bytes.begin(), bytes.end()};
  }
  /// Waits until `done` holds; false when the game ended first or `limit` passed.
  bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      int status = 0;
      if (_pid <= 0 || waitpid(_pid, &status, WNOHANG) == _pid) {
        _pid = -1;
        return done();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void Stop() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
  }

 private:
  fs::path _output;
  pid_t _pid = -1;
};

TEST(TwoGames, TheSecondOnAFolderSaysWhichAndLeavesTheFirstAlone) {
  TempDataDir data;
  const std::string folder = data.SaveFolder().string();
  // The first game, playing long enough for the second to try.
  ChildGame first("--headless --seconds 100000 --autoplay --progress 0", data.Path() / "first-game.log");
  ASSERT_TRUE(first.Started());
  // It locks the folder before it says it plays. Its output is watched rather than the lock tried:
  // a probe holding the lock for a moment could make the first game find its own folder in use.
  // A loaded machine may take long to start it; the limit only keeps a broken game from stalling.
  const auto says = [&](const char* text) { return first.Output().find(text) != std::string::npos; };
  ASSERT_TRUE(first.WaitUntil([&] { return says("zentrovan: playing"); }, std::chrono::seconds(120)))
      << first.Output();
  {
    KVSaveFolderLock probe;
    std::string error;
    ASSERT_EQ(probe.Acquire(folder, error), KVSaveFolderLock::Result::InUse)
        << "the first game never locked " << folder;
  }

  const Outcome second = Game();
  EXPECT_EQ(second.code, 3) << second.output;
  EXPECT_NE(second.output.find("the save folder " + folder), std::string::npos) << second.output;
  EXPECT_NE(second.output.find("in use by another Zentrovan game"), std::string::npos);
  EXPECT_EQ(second.output.find("playing"), std::string::npos) << "it never started";

  // The tool reads beside the running game but writes there only with the lock. The game's first
  // save comes with its first coins, a moment after it starts.
  ASSERT_TRUE(first.WaitUntil([&] { return fs::exists(fs::path(folder) / "ZentrovanPlayerData"); },
                              std::chrono::seconds(120)))
      << first.Output();
  const Outcome verify = Shell("zentrovan-save", "verify '" + data.Path().string() + "'");
  EXPECT_NE(verify.output.find("ZentrovanPlayerData: ok"), std::string::npos) << verify.output;
  const fs::path copy = data.Path() / "copy.json";
  ASSERT_EQ(Shell("zentrovan-save",
                  "convert '" + folder + "/ZentrovanPlayerData' '" + copy.string() + "' --to json")
                .code,
            0);
  const Outcome into = Shell("zentrovan-save", "convert '" + copy.string() + "' '" + folder +
                                                   "/ZentrovanPlayerData' --to binary --force");
  EXPECT_EQ(into.code, 1) << into.output;
  EXPECT_NE(into.output.find("in use"), std::string::npos) << into.output;
  EXPECT_NE(into.output.find("nothing written"), std::string::npos);

  first.Stop();
  // With the first game gone, the folder is free again.
  EXPECT_EQ(Game().code, 0);
}

struct Hostile {
  const char* what;
  const char* name;                           // in the save folder
  std::function<void(const fs::path&)> make;  // puts the entry at that path
  const char* gameSays;                       // in the game's output
  const char* toolSays;                       // in `zentrovan-save verify`'s output
};

TEST(HostileSaveFiles, TheGameAndTheToolAnswerEachClearlyWithoutHangingOrLosingAnything) {
  const auto fifo = [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); };
  const auto level = [](auto change) {
    KVLevelData l;
    change(l);
    return Encoded(l);
  };
  const std::vector<std::uint8_t> foreign = [] {
    auto bytes = Encoded(KVPlayerData{});
    const std::string from = "KVPlayerData", to = "KVPlayerDatX";
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    std::copy(to.begin(), to.end(), at);
    return bytes;
  }();
  const Hostile cases[] = {
      {"a FIFO", "ZentrovanPlayerData", fifo, "is a FIFO", "UNREADABLE"},
      {"a link to a FIFO", "ZentrovanPlayerData",
       [&](const fs::path& p) {
         fifo(p.parent_path() / "fifo");
         fs::create_symlink(p.parent_path() / "fifo", p);
       },
       "is a symbolic link", "UNREADABLE"},
      {"a dangling link", "ZentrovanLevelData",
       [](const fs::path& p) { fs::create_symlink("/nowhere/at/all", p); }, "is a symbolic link",
       "UNREADABLE"},
      {"a folder", "ZentrovanUserSettings", [](const fs::path& p) { fs::create_directories(p / "inside"); },
       "is a folder", "UNREADABLE"},
      {"a folder as companion", "ZentrovanPlayerData.swap",
       [](const fs::path& p) { fs::create_directories(p / "inside"); }, "was a folder", nullptr},
      {"a link as companion", "ZentrovanLevelData.swap",
       [](const fs::path& p) { fs::create_symlink("/etc/hostname", p); }, "was a symbolic link", nullptr},
      {"a negative art level", "ZentrovanLevelData",
       [&](const fs::path& p) { WriteBytes(p, level([](KVLevelData& l) { l.ArtLevel = -1; })); },
       "ArtLevel is -1", "cannot play"},
      {"ten thousand balls", "ZentrovanLevelData",
       [&](const fs::path& p) {
         WriteBytes(p, level([](KVLevelData& l) {
                      for (int i = 0; i < 10000; ++i) l.ballNumbers.Add(2);
                    }));
       },
       "10001 balls", "cannot play"},
      {"a foreign class", "ZentrovanPlayerData", [&](const fs::path& p) { WriteBytes(p, foreign); },
       "unsupported class 'KVPlayerDatX'", "unsupported class 'KVPlayerDatX'"},
      {"deep JSON", "ZentrovanPlayerData",
       [](const fs::path& p) { WriteBytes(p, Bytes(std::string(100000, '['))); }, "Cannot read save file",
       "nested deeper"},
      {"deep JSON in the game's own file", "ZentrovanPictureProgress",
       [](const fs::path& p) { WriteBytes(p, Bytes(std::string(1u << 20, '['))); }, "nested deeper", nullptr},
      {"huge JSON", "ZentrovanPlayerData",
       [](const fs::path& p) { WriteBytes(p, Bytes("[" + std::string(17u << 20, ' ') + "]")); }, "too large",
       "too large"},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataDir data;
    ASSERT_EQ(Game().code, 0);  // a real save to start from
    const fs::path at = data.SaveFolder() / c.name;
    fs::remove(at);
    c.make(at);

    if (c.toolSays) {
      const Outcome verify = Shell("zentrovan-save", "verify '" + data.Path().string() + "'");
      EXPECT_EQ(verify.code, 1) << verify.output;
      EXPECT_NE(verify.output.find(c.toolSays), std::string::npos) << verify.output;
      // Dump shows values out of range as they are (support reads them); anything else it refuses.
      const Outcome dump = Shell("zentrovan-save", "dump '" + at.string() + "'");
      if (std::string(c.toolSays) != "cannot play") {
        EXPECT_EQ(dump.code, 1) << dump.output.substr(0, 300);
        EXPECT_NE(dump.output.find("zentrovan-save: "), std::string::npos) << dump.output.substr(0, 300);
      }
    }
    const Outcome game = Game();
    EXPECT_EQ(game.code, 0) << game.output;
    EXPECT_NE(game.output.find(c.gameSays), std::string::npos) << game.output;
    EXPECT_NE(game.output.find("saves: every save written"), std::string::npos) << game.output;
    // Saving goes on: every save name is a regular file the tool reads, and what was there is kept.
    const Outcome after = Shell("zentrovan-save", "verify '" + data.Path().string() + "'");
    EXPECT_EQ(after.code, 0) << after.output;
    if (c.toolSays) {
      EXPECT_TRUE(fs::exists(fs::symlink_status(data.SaveFolder() / (std::string(c.name) + ".unreadable"))))
          << "kept aside";
    }
  }
}

TEST(HostileSaveFiles, ConvertRefusesToWriteARecordTheGameWouldRefuse) {
  TempDataDir data;
  KVLevelData level;
  level.SpeedUpLevel = -2;
  const fs::path in = data.Path() / "level.bin";
  WriteBytes(in, Encoded(level));
  const Outcome run = Shell(
      "zentrovan-save", "convert '" + in.string() + "' '" + (data.Path() / "out").string() + "' --to json");
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.output.find("SpeedUpLevel is -2"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(data.Path() / "out"));
}

// A small file system of its own, mounted over a folder of the test's data folder (needs root).
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& at) : _at(at) {
    fs::create_directories(at);
    _mounted = mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (_mounted) umount2(_at.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return _mounted; }
  bool MakeReadOnly() { return mount(nullptr, _at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

 private:
  fs::path _at;
  bool _mounted = false;
};

TEST(FailingDisk, AFullDiskIsSaidOnceShownInTheSummaryAndEndsTheRunWithItsOwnCode) {
  TempDataDir data;
  SmallDisk disk(data.Path());
  if (!disk.Mounted())
    GTEST_SKIP() << "cannot mount a small file system here (needs root): " << std::strerror(errno);
  ASSERT_EQ(Game().code, 0);
  const Outcome before = Shell("zentrovan-save", "dump '" + data.Path().string() + "'");
  // Without companions every save needs new blocks; then fill what is left.
  for (const auto& entry : fs::directory_iterator(data.SaveFolder()))
    if (entry.path().extension() == ".swap") fs::remove(entry.path());
  std::ofstream filler(data.Path() / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (filler.write(block.data(), block.size())) {
  }
  filler.close();

  const Outcome run = Game("--headless --seconds 30 --autoplay --seed 6 --progress 0");
  EXPECT_EQ(run.code, 4) << run.output;
  // One line per file that failed (the three records and the game's own files beside them).
  EXPECT_GE(Count(run.output, "[KVSaveLoadManager] Cannot save"), 3) << run.output;
  EXPECT_LE(Count(run.output, "[KVSaveLoadManager] Cannot save"), 6) << run.output;
  EXPECT_NE(run.output.find("disk full"), std::string::npos);
  EXPECT_NE(run.output.find("failed (disk full); the last one failed too"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("more saves of"), std::string::npos) << "the count follows";
  EXPECT_LT(std::count(run.output.begin(), run.output.end(), '\n'), 40) << run.output;
  // What was saved before the disk filled is still whole.
  EXPECT_EQ(Shell("zentrovan-save", "dump '" + data.Path().string() + "'").output, before.output);
}

TEST(FailingDisk, AReadOnlyDiskLoadsTheSavesAndSaysSavingFails) {
  TempDataDir data;
  SmallDisk disk(data.Path());
  if (!disk.Mounted())
    GTEST_SKIP() << "cannot mount a small file system here (needs root): " << std::strerror(errno);
  ASSERT_EQ(Game().code, 0);
  const Outcome before = Shell("zentrovan-save", "dump '" + data.Path().string() + "'");
  if (!disk.MakeReadOnly()) GTEST_SKIP() << "cannot make the file system read-only here";
  const Outcome run = Game("--headless --seconds 10 --autoplay --seed 6 --progress 0");
  EXPECT_EQ(run.code, 4) << run.output;
  EXPECT_NE(run.output.find("read-only disk"), std::string::npos) << run.output;
  EXPECT_LE(Count(run.output, "[KVSaveLoadManager] Cannot save"), 6) << run.output;
  EXPECT_EQ(Shell("zentrovan-save", "dump '" + data.Path().string() + "'").output, before.output);
}

}  // namespace
