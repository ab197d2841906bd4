// The game's frame as the field grows: pictures of 64, 128 and 256 pixels a side, each with 64, 256,
// 1024 and 4096 balls (cases "side/balls", e.g. "128/4096").
//
// Each case builds the real game (main scene, headless, saving to a temporary folder as the game
// does), plays a warm-up, then times full game frames. In the same case, the same bodies (the
// blocks, walls and balls as the game world holds them after its warm-up) are stepped by bare Bullet
// on the same fixed-step schedule, and the case reports, as counters:
//   ratio            game frame time / bare Bullet frame time (goal: at most 1.2)
//   bare_ms          the bare Bullet frame, in milliseconds
//   hits_per_frame   points events a frame
//   saving_share     share of the frame spent writing save files and handling points events
//   allocs_per_frame heap allocations a frame on the game's thread after the warm-up (goal: 0)
//   lattice_bodies   balls the physics steps outside Bullet, against the static boxes
// Goal: 4096 balls on the 128 picture under 16.7 ms a frame on one core.
//
// The deaths cases ("deaths/side/balls") play the same world with blocks of 2 hit points, so blocks
// break every frame; they report deaths_per_frame too, allocs_per_frame counts the destruction
// path (goal: 0 after the warm-up), and the reporter prints their time against the plain case.
//
// The relaunch cases time, in one world, a second of ordinary frames ("ordinary/side/balls") and
// then the second after every ball restarts from the spawn point at once ("relaunch/side/balls":
// as when a picture completes, at its worst, all balls on one spot); the reporter prints the
// second's mean frame over the ordinary one (goal: at most 1.2).

#include <benchmark/benchmark.h>

#include <string>

#include "game/GameBench.h"
#include "game/balls/Ball.h"
#include "game/pixels/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/RatioReporter.h"

namespace {

using namespace ZvBench::GameBench;

constexpr int MeasuredFrames = 60;

// Blocks of 2 hit points: most hits break one.
constexpr int DyingArtLevel = 0;

void BM_Scale(benchmark::State& state, int side, int balls, int artLevel) {
  World world;
  if (!world.Build(side, balls, artLevel)) {
    state.SkipWithError("the game world could not be built (see the log)");
    return;
  }
  Game::Handles game = Game::Find();
  const std::int32_t blocksBefore = game.level->BlocksLeft();
  const long eventsBefore = world.timer.events;
  const double savingBefore = world.SavingSeconds();
  double frameSeconds = 0.0;
  long long allocations = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    allocations += CountedFrame(*world.session);
    frameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  const double frames = static_cast<double>(state.iterations());
  const double deaths = static_cast<double>(blocksBefore - game.level->BlocksLeft());
  const double saving = world.SavingSeconds() - savingBefore;
  double bare = 0.0;
  {
    BareBullet bullet(world);
    auto start = Clock::now();
    for (int i = 0; i < static_cast<int>(state.iterations()); ++i) bullet.Frame();
    bare = std::chrono::duration<double>(Clock::now() - start).count() / frames;
  }
  state.counters["ratio"] = bare > 0.0 ? frameSeconds / frames / bare : 0.0;
  state.counters["bare_ms"] = bare * 1000.0;
  state.counters["hits_per_frame"] = static_cast<double>(world.timer.events - eventsBefore) / frames;
  state.counters["saving_share"] = frameSeconds > 0.0 ? saving / frameSeconds : 0.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["lattice_bodies"] =
      static_cast<double>(Platform::PhysicsWorld::Of(world.session->GetEngine()).GetLatticeBodyCount());
  if (artLevel < ArtLevel) state.counters["deaths_per_frame"] = deaths / frames;
}

// Mean seconds of `frames` game frames.
double MeanFrameSeconds(World& world, int frames) {
  auto start = Clock::now();
  for (int i = 0; i < frames; ++i) world.session->RunFrame();
  return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

// The world of a relaunch pair: made by the ordinary case, played on and ended by the relaunch case.
std::unique_ptr<World> g_relaunchWorld;

void BM_Ordinary(benchmark::State& state, int side, int balls) {
  g_relaunchWorld = std::make_unique<World>();
  if (!g_relaunchWorld->Build(side, balls)) {
    g_relaunchWorld.reset();
    state.SkipWithError("the game world could not be built (see the log)");
    return;
  }
  for (auto _ : state) state.SetIterationTime(MeanFrameSeconds(*g_relaunchWorld, MeasuredFrames));
}

void BM_Relaunch(benchmark::State& state) {
  if (!g_relaunchWorld) {
    state.SkipWithError("no world: its ordinary case did not run");
    return;
  }
  Game::Handles game = Game::Find();
  for (auto _ : state) {
    // Every ball back on the spawn point and launched again from there.
    for (const auto& ref : game.balls->GetBalls()) {
      if (Ball* ball = ref.Get(); ball != nullptr && ball->currentState != Ball::BallState::Merge) {
        ball->ResetState();
        ball->Initialize();
      }
    }
    state.SetIterationTime(MeanFrameSeconds(*g_relaunchWorld, MeasuredFrames));
  }
  g_relaunchWorld.reset();
}

}  // namespace

int main(int argc, char** argv) {
  for (int side : {64, 128, 256}) {
    for (int balls : {64, 256, 1024, 4096}) {
      std::string name = std::to_string(side) + "/" + std::to_string(balls);
      benchmark::RegisterBenchmark(name.c_str(), BM_Scale, side, balls, ArtLevel)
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
    std::string name = "128/" + std::to_string(balls);
    benchmark::RegisterBenchmark(("ordinary/" + name).c_str(), BM_Ordinary, 128, balls)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
    benchmark::RegisterBenchmark(("relaunch/" + name).c_str(), BM_Relaunch)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
    pairs.emplace_back("relaunch/" + name, "ordinary/" + name);
  }
  benchmark::Initialize(&argc, argv);
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  ZvBench::RatioReporter reporter(pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
