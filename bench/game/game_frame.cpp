// The game's frame and its speed of play.
//
// BM_GameFrame64x64_64Balls: headless frames of the real game (main scene) on a 64 × 64 picture
// (4096 blocks) with 64 balls, saving to a temporary folder as the game does, after 30 s of play.
// Every repetition builds and plays a world of its own, so each measures the same play. In the same
// run, the same bodies are stepped over as many frames by Bullet as a query engine and by a
// hand-written uniform-grid stepper (StepBaselines.h): counters query_ratio and grid_ratio (game
// frame over each), with the hits per frame, the share of the frame spent handling points events
// and writing save files, and the heap allocations a frame makes on the game's thread.
// BM_MainSceneAutoplay: ten minutes of game time on the shipped main scene with the autoplayer,
// reported as game seconds per real second (its baseline is real time itself).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/GameBench.h"
#include "game/StepBaselines.h"
#include "platform/log/Log.h"
#include "support/RatioReporter.h"

namespace {

using namespace ZvBench::GameBench;

constexpr int Side = 64;
constexpr int Balls = 64;
constexpr int SteadyFrames = 30 * 60;
constexpr int MeasuredFrames = 600;

template <class Stepper>
double BaselineSeconds(const World& world, int frames) {
  Stepper stepper(world);
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) stepper.Frame();
  return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

void BM_GameFrame64x64_64Balls(benchmark::State& state) {
  World world;
  if (!world.Build(Side, Balls)) {
    state.SkipWithError("the game world could not be built (see the log)");
    return;
  }
  world.Play(SteadyFrames);
  const double savingBefore = world.SavingSeconds();
  const long eventsBefore = world.timer.events;
  double frameSeconds = 0.0;
  long long allocations = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    allocations += CountedFrame(*world.session);
    frameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["hits_per_frame"] = static_cast<double>(world.timer.events - eventsBefore) / frames;
  state.counters["saving_share"] =
      frameSeconds > 0.0 ? (world.SavingSeconds() - savingBefore) / frameSeconds : 0.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["blocks"] = static_cast<double>(Game::CountLiveBlocks(world.session->GetEngine()));
  world.Snapshot();
  const double query = BaselineSeconds<BulletQueryStepper>(world, static_cast<int>(state.iterations()));
  const double grid = BaselineSeconds<GridStepper>(world, static_cast<int>(state.iterations()));
  state.counters["query_ratio"] = frameSeconds / frames / query;
  state.counters["grid_ratio"] = frameSeconds / frames / grid;
}

// Ten minutes of game time on the shipped main scene, the autoplayer playing, from a fresh save.
void BM_MainSceneAutoplay(benchmark::State& state) {
  constexpr double Seconds = 600.0;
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

BENCHMARK(BM_GameFrame64x64_64Balls)->Unit(benchmark::kMicrosecond)->Iterations(MeasuredFrames);
BENCHMARK(BM_MainSceneAutoplay)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  Reporter reporter(std::vector<std::pair<std::string, std::string>>{});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
