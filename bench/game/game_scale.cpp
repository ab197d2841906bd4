// The game's frame as the field grows, in steady play: pictures of 64, 128 and 256 pixels a side, each
// with 64, 256, 1024 and 4096 balls (cases "side/balls", e.g. "128/4096").
//
// Each case builds the real game (main scene, headless, saving to a temporary folder as the game
// does), plays 30 s of game time so the balls have left the launch clump and spread over the field,
// then times full game frames. The same bodies (the blocks, walls and balls as the game world holds
// them then) are stepped over as many frames by two baselines (StepBaselines.h), and the case
// reports, as counters:
//   query_ratio      game frame / Bullet as a query engine (the blocks in a collision world, one
//                    sphere sweep per ball and bounce)
//   grid_ratio       game frame / a hand-written 2D uniform-grid stepper of circles against boxes
//                    (the physical limit)
//   query_ms, grid_ms  the baselines' frames, in milliseconds
//   hits_per_frame   points events a frame
//   saving_share     share of the frame spent handling points events and writing the save records
//                    and the picture's progress (the last alone: progress_share)
//   hit_frame_ratio  mean frame with a hit / mean frame without (when both happened; their means in
//                    hit_frame_ms and quiet_frame_ms)
//   allocs_per_frame heap allocations a frame on the game's thread (goal: 0)
//   lattice_bodies   balls the physics steps outside Bullet, against the static boxes
// Goals: 4096 balls on the 128 picture at most 2 × the grid stepper, 0 allocations; a frame with a
// hit at most 1.2 × one without.
//
// The deaths cases ("deaths/side/balls") play the same world with blocks of 2 hit points, so blocks
// break every frame; they report deaths_per_frame too, and the reporter prints their time against
// the plain case.
//
// The relaunch cases ("relaunch/side/balls") time, in one world in steady play, a second of ordinary
// frames and then the second after every ball is parked and launched again at once, as when a
// picture completes; they report ordinary_ms, relaunch_ms and relaunch_ratio (goal: at most 1.2).
// Each repetition plays a world of its own (--benchmark_repetitions works as for every case).

#include <benchmark/benchmark.h>

#include <string>

#include "game/GameBench.h"
#include "game/StepBaselines.h"
#include "game/balls/Ball.h"
#include "game/pixels/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/RatioReporter.h"

namespace {

using namespace ZvBench::GameBench;

constexpr int MeasuredFrames = 60;
// 30 s of play before measuring.
constexpr int SteadyFrames = 30 * 60;
// Blocks of 100 hit points: 30 s of 4096 balls dent the 64 picture without finishing it.
constexpr int SteadyArtLevel = 49;
// Blocks of 2 hit points: most hits break one.
constexpr int DyingArtLevel = 0;

template <class Stepper>
double BaselineSeconds(const World& world, int frames) {
  Stepper stepper(world);
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) stepper.Frame();
  return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

void BM_Scale(benchmark::State& state, int side, int balls, int artLevel) {
  World world;
  if (!world.Build(side, balls, artLevel)) {
    state.SkipWithError("the game world could not be built (see the log)");
    return;
  }
  if (artLevel != DyingArtLevel) world.Play(SteadyFrames);
  Game::Handles game = Game::Find();
  const std::int32_t blocksBefore = game.level->BlocksLeft();
  const long eventsBefore = world.timer.events;
  const double savingBefore = world.SavingSeconds();
  const double progressBefore = game.level->ProgressWrites().seconds;
  double frameSeconds = 0.0, hitSeconds = 0.0, quietSeconds = 0.0;
  long hitFrames = 0, quietFrames = 0;
  long long allocations = 0;
  for (auto _ : state) {
    const long events = world.timer.events;
    auto t0 = Clock::now();
    allocations += CountedFrame(*world.session);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    frameSeconds += seconds;
    if (world.timer.events > events) {
      hitSeconds += seconds;
      ++hitFrames;
    } else {
      quietSeconds += seconds;
      ++quietFrames;
    }
  }
  const double frames = static_cast<double>(state.iterations());
  const double deaths = static_cast<double>(blocksBefore - game.level->BlocksLeft());
  const double saving = world.SavingSeconds() - savingBefore;
  const double frame = frameSeconds / frames;
  world.Snapshot();
  const int baselineFrames = static_cast<int>(state.iterations());
  const double query = BaselineSeconds<BulletQueryStepper>(world, baselineFrames);
  const double grid = BaselineSeconds<GridStepper>(world, baselineFrames);
  state.counters["query_ratio"] = query > 0.0 ? frame / query : 0.0;
  state.counters["grid_ratio"] = grid > 0.0 ? frame / grid : 0.0;
  state.counters["query_ms"] = query * 1000.0;
  state.counters["grid_ms"] = grid * 1000.0;
  state.counters["hits_per_frame"] = static_cast<double>(world.timer.events - eventsBefore) / frames;
  state.counters["saving_share"] = frameSeconds > 0.0 ? saving / frameSeconds : 0.0;
  state.counters["progress_share"] =
      frameSeconds > 0.0 ? (game.level->ProgressWrites().seconds - progressBefore) / frameSeconds : 0.0;
  if (hitFrames > 0 && quietFrames > 0) {
    const double hitFrame = hitSeconds / static_cast<double>(hitFrames);
    const double quietFrame = quietSeconds / static_cast<double>(quietFrames);
    state.counters["hit_frame_ratio"] = hitFrame / quietFrame;
    state.counters["hit_frame_ms"] = hitFrame * 1000.0;
    state.counters["quiet_frame_ms"] = quietFrame * 1000.0;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["lattice_bodies"] =
      static_cast<double>(Platform::PhysicsWorld::Of(world.session->GetEngine()).GetLatticeBodyCount());
  if (artLevel == DyingArtLevel) state.counters["deaths_per_frame"] = deaths / frames;
}

// Mean seconds of `frames` game frames.
double MeanFrameSeconds(World& world, int frames) {
  auto start = Clock::now();
  for (int i = 0; i < frames; ++i) world.session->RunFrame();
  return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

void BM_Relaunch(benchmark::State& state, int side, int balls) {
  for (auto _ : state) {
    World world;
    if (!world.Build(side, balls, SteadyArtLevel)) {
      state.SkipWithError("the game world could not be built (see the log)");
      return;
    }
    world.Play(SteadyFrames);
    const double ordinary = MeanFrameSeconds(world, MeasuredFrames);
    // Every ball parked as on a completed picture, and launched again from where it waits.
    Game::Handles game = Game::Find();
    game.balls->OnArtComplete();
    game.balls->OnLoadNewArt();
    const double relaunch = MeanFrameSeconds(world, MeasuredFrames);
    state.SetIterationTime(relaunch);
    state.counters["ordinary_ms"] = ordinary * 1000.0;
    state.counters["relaunch_ms"] = relaunch * 1000.0;
    state.counters["relaunch_ratio"] = relaunch / ordinary;
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int side : {64, 128, 256}) {
    for (int balls : {64, 256, 1024, 4096}) {
      std::string name = std::to_string(side) + "/" + std::to_string(balls);
      benchmark::RegisterBenchmark(name.c_str(), BM_Scale, side, balls, SteadyArtLevel)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(MeasuredFrames)
          ->UseRealTime();
    }
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int balls : {1024, 4096}) {
    std::string name = "128/" + std::to_string(balls);
    benchmark::RegisterBenchmark(("deaths/" + name).c_str(), BM_Scale, 128, balls, DyingArtLevel)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(MeasuredFrames)
        ->UseRealTime();
    pairs.emplace_back("deaths/" + name, name + "/");
  }
  for (int balls : {1024, 4096}) {
    std::string name = "relaunch/128/" + std::to_string(balls);
    benchmark::RegisterBenchmark(name.c_str(), BM_Relaunch, 128, balls)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
  }
  benchmark::Initialize(&argc, argv);
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  ZvBench::RatioReporter reporter(pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
