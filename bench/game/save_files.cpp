// Saving and loading the game's three records in a real folder.
// The baseline of a save is a plain in-place write of the same bytes (open, write over the old
// content, close: no truncation, no rename, nothing crash-safe), the least a save can do; the reporter
// prints each benchmark's median time against its baseline's at the end, in one run. The folder is
// $ZV_BENCH_DIR, else a fresh folder in the current directory (a real disk, not tmpfs).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/data/GameDataStore.h"
#include "support/RatioReporter.h"
#include "tools/save/KVSaveFlusher.h"
#include "tools/save/KVSaveFolderLock.h"
#include "tools/save/KVSaveLoadManager.h"
#include "tools/save/KVSaveLoadManagerMethods.h"

using namespace Korvane::Tools;
namespace fs = std::filesystem;

namespace {

struct Folder {
  Folder() {
    const char* base = std::getenv("ZV_BENCH_DIR");
    std::string pattern = (fs::path(base ? base : ".") / "zv-bench-saves-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::perror("mkdtemp");
    path = pattern;
    setenv("ZENTROVAN_DATA_DIR", path.c_str(), 1);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

Folder& BenchFolder() {
  static Folder folder;
  return folder;
}

// The bytes of the three records as the game writes them (after a few merges and purchases).
struct ThreeFiles {
  std::vector<KVSaveBytes> bytes;
  std::vector<fs::path> paths;
};

GameDataStore TypicalStore() {
  GameDataStore store;
  store.PlayerData.currency = 12345;
  for (int n : {2, 4, 8, 16, 2}) store.LevelData.ballNumbers.Add(n);
  store.LevelData.ArtLevel = 7;
  return store;
}

ThreeFiles FilesIn(const fs::path& folder) {
  const GameDataStore store = TypicalStore();
  ThreeFiles files;
  files.bytes.resize(3);
  KVSaveLoadManagerMethodBinary binary;
  binary.Save(store.PlayerData, files.bytes[0]);
  binary.Save(store.LevelData, files.bytes[1]);
  binary.Save(store.UserSettings, files.bytes[2]);
  fs::create_directories(folder);
  for (auto name : {GameDataStore::PlayerDataFileName, GameDataStore::LevelDataFileName,
                    GameDataStore::UserSettingsFileName})
    files.paths.push_back(folder / name);
  return files;
}

// Writes the bytes over the file's old content from its start (the records keep their size).
void WriteInPlace(const fs::path& path, const KVSaveBytes& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 || ::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
    std::abort();
  ::close(fd);
}

// The same with O_TRUNC, as a naive save does: ext4 then flushes the new blocks early.
void WriteTruncating(const fs::path& path, const KVSaveBytes& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  ::close(fd);
}

void InPlaceWrite(benchmark::State& state) {
  const ThreeFiles files = FilesIn(BenchFolder().path / "in-place");
  for (auto _ : state) {
    for (std::size_t i = 0; i < 3; ++i) WriteInPlace(files.paths[i], files.bytes[i]);
  }
}

void TruncatingWrite(benchmark::State& state) {
  const ThreeFiles files = FilesIn(BenchFolder().path / "truncating");
  for (auto _ : state) {
    for (std::size_t i = 0; i < 3; ++i) WriteTruncating(files.paths[i], files.bytes[i]);
  }
}

void TempAndRename(benchmark::State& state) {
  const ThreeFiles files = FilesIn(BenchFolder().path / "rename");
  for (std::size_t i = 0; i < 3; ++i) WriteInPlace(files.paths[i], files.bytes[i]);
  for (auto _ : state) {
    for (std::size_t i = 0; i < 3; ++i) {
      const fs::path temp = files.paths[i].string() + ".tmp";
      WriteTruncating(temp, files.bytes[i]);
      if (std::rename(temp.c_str(), files.paths[i].c_str()) != 0) std::abort();
    }
  }
}

void SaveConfigurations(benchmark::State& state, KVSaveLoadManagerMethods method) {
  BenchFolder();
  KVSaveLoadManager::saveLoadMethod = CreateSaveLoadMethod(method);
  GameDataStore store = TypicalStore();
  store.SaveConfigurations();
  for (auto _ : state) {
    ++store.PlayerData.currency;  // as on every block hit
    if (!store.SaveConfigurations()) std::abort();
  }
  KVSaveLoadManager::saveLoadMethod = CreateSaveLoadMethod(KVSaveLoadManagerMethods::Binary);
}

// The game's save with neither the folder lock nor the background flush: what every save cost
// before both came.
void SaveWithoutLockOrFlush(benchmark::State& state) {
  BenchFolder();
  KVSaveFlusher::SetEnabled(false);
  GameDataStore store = TypicalStore();
  store.SaveConfigurations();
  for (auto _ : state) {
    ++store.PlayerData.currency;
    if (!store.SaveConfigurations()) std::abort();
  }
}

// The game's save now: the folder locked for the run, every written file flushed in the background
// at most every two seconds (the benchmark runs long enough to include flushes).
void SaveWithLockAndFlush(benchmark::State& state) {
  BenchFolder();
  KVSaveFolderLock lock;
  std::string error;
  if (lock.Acquire(KVSaveLoadManager::DetermineSavePath(), error) != KVSaveFolderLock::Result::Locked)
    std::abort();
  KVSaveFlusher::SetEnabled(true);
  const long flushes = KVSaveFlusher::FlushCount();
  GameDataStore store = TypicalStore();
  store.SaveConfigurations();
  for (auto _ : state) {
    ++store.PlayerData.currency;
    if (!store.SaveConfigurations()) std::abort();
  }
  state.counters["flushes"] = static_cast<double>(KVSaveFlusher::FlushCount() - flushes);
  KVSaveFlusher::SetEnabled(false);
}

// A frame of 20 hits saved as the game once did: all three records after every hit.
constexpr int HitsPerFrame = 20;

void FramePerHitSaves(benchmark::State& state) {
  BenchFolder();
  GameDataStore store = TypicalStore();
  store.SaveConfigurations();
  for (auto _ : state) {
    for (int i = 0; i < HitsPerFrame; ++i) {
      ++store.PlayerData.currency;
      if (!store.SaveConfigurations()) std::abort();
    }
  }
}

// The same frame as the game saves it now: the hits change the record, the frame's end writes what
// changed (the player record) once. Goal: at most 0.1 x the per-hit saves.
void FrameCoalescedSave(benchmark::State& state) {
  BenchFolder();
  GameDataStore store = TypicalStore();
  store.SaveConfigurations();
  for (auto _ : state) {
    for (int i = 0; i < HitsPerFrame; ++i) {
      ++store.PlayerData.currency;
      store.SaveAtFrameEnd();
    }
    if (!store.FlushFrameSave()) std::abort();
  }
}

void NaiveRead(benchmark::State& state) {
  const ThreeFiles files = FilesIn(BenchFolder().path / "in-place");
  std::vector<std::uint8_t> buffer(4096);
  for (auto _ : state) {
    for (const fs::path& path : files.paths) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
      ::close(fd);
    }
  }
}

void LoadConfigurations(benchmark::State& state) {
  BenchFolder();
  GameDataStore store = TypicalStore();
  store.SaveConfigurations();
  for (auto _ : state) {
    store.LoadConfigurations();
    benchmark::DoNotOptimize(store.LevelData.ballNumbers.Count());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The in-place writes run first: the reads below read the files they wrote.
  benchmark::RegisterBenchmark("InPlaceWrite/three files", InPlaceWrite)->MinTime(1.0)->UseRealTime();
  benchmark::RegisterBenchmark("TruncatingWrite/three files", TruncatingWrite)->MinTime(1.0)->UseRealTime();
  benchmark::RegisterBenchmark("TempAndRename/three files", TempAndRename)->MinTime(1.0)->UseRealTime();
  benchmark::RegisterBenchmark("Save/binary", SaveConfigurations, KVSaveLoadManagerMethods::Binary)
      ->MinTime(1.0)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Save/binary encrypted", SaveConfigurations,
                               KVSaveLoadManagerMethods::BinaryEncrypted)
      ->MinTime(1.0)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Save/before lock and flush", SaveWithoutLockOrFlush)
      ->MinTime(3.0)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Save/with lock and flush", SaveWithLockAndFlush)->MinTime(3.0)->UseRealTime();
  benchmark::RegisterBenchmark("FrameSave/20 hits, per hit", FramePerHitSaves)->MinTime(1.0)->UseRealTime();
  benchmark::RegisterBenchmark("FrameSave/20 hits, coalesced", FrameCoalescedSave)
      ->MinTime(1.0)
      ->UseRealTime();
  benchmark::RegisterBenchmark("NaiveRead/three files", NaiveRead)->UseRealTime();
  benchmark::RegisterBenchmark("Load/binary", LoadConfigurations)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  ZvBench::RatioReporter reporter({
      {"Save/binary/", "InPlaceWrite/"},
      {"Save/with lock and flush", "InPlaceWrite/"},
      {"TempAndRename/", "InPlaceWrite/"},
      {"TruncatingWrite/", "InPlaceWrite/"},
      {"Save/binary encrypted", "Save/binary/"},
      {"Save/with lock and flush", "Save/before lock and flush"},
      {"FrameSave/20 hits, coalesced", "FrameSave/20 hits, per hit"},
      {"Load/binary", "NaiveRead/"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
