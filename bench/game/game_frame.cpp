// The game's frame and its speed of play.
//
// BM_GameFrame64x64_64Balls: one headless frame of the real game (main scene) on a 64 × 64 picture
// (4096 blocks) with 64 balls, saving to a temporary folder as the game does.
// BM_BareBullet64x64_64Balls: the same bodies (the blocks, walls and balls as that game world holds
// them after its warm-up) stepped by bare Bullet on the same fixed-step schedule. Goal: game frame
// at most 2 × the bare step. The game frame also reports, as counters, the hits per frame, the
// share of its time spent handling points events and writing the record files, and the heap
// allocations a frame makes on the game's thread.
// BM_MainSceneAutoplay: ten minutes of game time on the shipped main scene with the autoplayer,
// reported as game seconds per real second (its baseline is real time itself).
//
// After the run the reporter prints "ratio A / B = x" for the pair and the autoplay speed.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/GameBench.h"
#include "support/RatioReporter.h"
#include "platform/log/Log.h"

namespace {

using namespace ZvBench::GameBench;

constexpr int Side = 64;
constexpr int Balls = 64;

// Built by the first frame benchmark, dropped before the autoplay run (one engine at a time).
std::unique_ptr<World> g_world;
bool g_worldTried = false;

World* GetWorld() {
  if (!g_worldTried) {
    g_worldTried = true;
    g_world = std::make_unique<World>();
    if (!g_world->Build(Side, Balls)) g_world.reset();
  }
  return g_world.get();
}

void DropWorld() {
  if (g_world) g_world->Shutdown();
  g_world.reset();
}

void BM_GameFrame64x64_64Balls(benchmark::State& state) {
  if (GetWorld() == nullptr) {
    state.SkipWithError("the game world could not be built (see the log)");
    return;
  }
  const double savingBefore = g_world->SavingSeconds();
  const long eventsBefore = g_world->timer.events;
  double frameSeconds = 0.0;
  long long allocations = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    allocations += CountedFrame(*g_world->session);
    frameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["hits_per_frame"] = static_cast<double>(g_world->timer.events - eventsBefore) / frames;
  state.counters["saving_share"] = frameSeconds > 0.0 ? (g_world->SavingSeconds() - savingBefore) / frameSeconds : 0.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["blocks"] = static_cast<double>(Game::CountLiveBlocks(g_world->session->GetEngine()));
}

// Bare Bullet on the same bodies (see GameBench.h).
void BM_BareBullet64x64_64Balls(benchmark::State& state) {
  if (GetWorld() == nullptr) {
    state.SkipWithError("the game world could not be built (see the log)");
    return;
  }
  BareBullet bullet(*g_world);
  for (auto _ : state) bullet.Frame();
}

// Ten minutes of game time on the shipped main scene, the autoplayer playing, from a fresh save.
void BM_MainSceneAutoplay(benchmark::State& state) {
  constexpr double Seconds = 600.0;
  DropWorld();
  double gameSeconds = 0.0, realSeconds = 0.0;
  for (auto _ : state) {
    TempFolder folder;
    setenv("ZENTROVAN_DATA_DIR", (folder.path / "data").c_str(), 1);
    PlaySession::Options options;
    options.seed = 42;
    options.autoplay = true;
    PlaySession session(options);
    if (!session.IsLoaded()) {
      state.SkipWithError("the main scene could not be loaded");
      break;
    }
    session.RunUntil(Seconds);
    PlayStats end = session.Finish();
    gameSeconds += end.gameSeconds;
    realSeconds += end.realSeconds;
    state.counters["balls"] = static_cast<double>(end.balls.size());
    state.counters["pictures"] = end.picturesCompleted;
    unsetenv("ZENTROVAN_DATA_DIR");
  }
  state.counters["game_s_per_real_s"] = realSeconds > 0.0 ? gameSeconds / realSeconds : 0.0;
}

// Adds the autoplay speed to the printed ratios: game seconds against the real seconds they took.
class Reporter : public ZvBench::RatioReporter {
 public:
  using RatioReporter::RatioReporter;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      auto it = r.counters.find("game_s_per_real_s");
      if (it != r.counters.end()) _speed = it->second.value;
    }
    RatioReporter::ReportRuns(runs);
  }
  void Finalize() override {
    RatioReporter::Finalize();
    if (_speed > 0) std::printf("ratio game seconds / real seconds (main scene, autoplay) = %.0f\n", _speed);
  }

 private:
  double _speed = 0.0;
};

}  // namespace

BENCHMARK(BM_GameFrame64x64_64Balls)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BareBullet64x64_64Balls)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_MainSceneAutoplay)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  Reporter reporter(std::vector<std::pair<std::string, std::string>>{
      {"BM_GameFrame64x64_64Balls", "BM_BareBullet64x64_64Balls"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  DropWorld();
  benchmark::Shutdown();
  return 0;
}
