// The real game scene (assets/scenes/main.json) with a 64 x 64 picture (4096 blocks) and 64
// numbered balls, played frame by frame at the fixed frame time with a fixed seed.
//
// BM_GameSceneGl draws into an offscreen OpenGL window; before it measures itself it plays the same
// frames of the same scene headless (null render device) in the same run, so both see identical
// frames. Counters (per frame, means over the measured frames):
//   draw_calls                        draw calls of the last frame drawn (goal: 20 at most)
//   frame_us / headless_frame_us      CPU time of a whole frame (game, physics, render submission)
//   ratio_vs_headless                 frame_us / headless_frame_us
//   render_us / headless_render_us    CPU time of the render subsystem's collection and submission
//   render_ratio_vs_headless          render_us / headless_render_us
// Times are CPU-side: the GPU (Mesa llvmpipe here) is never waited for.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/data/GameDataStore.h"
#include "game/pixels/ImageBlocksGenerator.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/backends/GlRenderDevice.h"
#include "platform/backends/Window.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

constexpr int Width = 720;
constexpr int Height = 1280;
constexpr int PictureSide = 64;
constexpr int BallCount = 64;
constexpr int WarmFrames = 30;  // the picture is built in the first frame: not measured
constexpr int MeasuredFrames = 120;
constexpr unsigned Seed = 64064;
const char* const PictureName = "bench 64";

// A copy of the assets folder that links to the shipped files and adds the 64 x 64 picture, and a
// save folder of its own; made once per run.
struct BenchFolders {
  std::filesystem::path root;
  std::filesystem::path assets;
  std::filesystem::path data;

  BenchFolders() {
    namespace fs = std::filesystem;
    root = fs::temp_directory_path() / ("zv_bench_scene_" + std::to_string(getpid()));
    assets = root / "assets";
    data = root / "data";
    fs::remove_all(root);
    fs::create_directories(assets / "resources" / "pixel images");
    const fs::path shipped = ZV_ASSETS_DIR;
    for (const auto& entry : fs::directory_iterator(shipped)) {
      if (entry.path().filename() != "resources")
        fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    }
    // Every pixel opaque: one block each, in bands of colour like a busy picture.
    FrameCapture picture;
    picture.width = picture.height = PictureSide;
    picture.rgba.resize(PictureSide * PictureSide * 4);
    for (int y = 0; y < PictureSide; ++y) {
      for (int x = 0; x < PictureSide; ++x) {
        std::uint8_t* p = &picture.rgba[(y * PictureSide + x) * 4];
        p[0] = static_cast<std::uint8_t>(80 + (x * 37) % 170);
        p[1] = static_cast<std::uint8_t>(60 + (y * 23) % 190);
        p[2] = static_cast<std::uint8_t>(120 + ((x + y) * 11) % 130);
        p[3] = 255;
      }
    }
    LogCapture quiet;
    WritePng(picture, (assets / "resources" / "pixel images" / (std::string(PictureName) + ".png")).string());
    setenv("ZENTROVAN_DATA_DIR", data.c_str(), 1);
  }
  ~BenchFolders() { std::filesystem::remove_all(root); }
};

BenchFolders& Folders() {
  static BenchFolders folders;
  return folders;
}

// Saves as a player with 64 balls would have them: every run starts from the same state.
void SeedSaves() {
  std::filesystem::remove_all(Folders().data);
  GameDataStore store;
  store.LoadConfigurations();
  Korvane::Tools::KVList<std::int32_t> balls;
  for (int i = 0; i < BallCount; ++i) balls.Add(2 << (i % 10));
  store.LevelData.ballNumbers = balls;
  store.LevelData.SpeedUpLevel = 2;
  store.SaveConfigurations();
}

struct FrameCosts {
  double frameSeconds = 0;
  double renderSeconds = 0;
  int drawCalls = 0;
};

// One game in its own engine (only one engine may exist at a time).
class GameRun {
 public:
  explicit GameRun(std::unique_ptr<RenderSystem> render) : _engine({1.0f / 60.0f, Seed}) {
    LogCapture quiet;
    SeedSaves();
    _render = &_engine.AddSubsystem(std::move(render));
    InputSystem::Of(_engine);
    _engine.AddSubsystem(std::make_unique<UiSystem>());
    _engine.AddSubsystem(std::make_unique<AudioSubsystem>());
    _loaded = Game::Load(_engine, Folders().assets) != nullptr;
    if (!_loaded) return;
    // Before the first frame: the picture the game builds at level start.
    if (auto* generator = _engine.FindFirstObjectOfType<ImageBlocksGenerator>())
      generator->ImageNames = {PictureName};
    _engine.RunFrames(WarmFrames);
  }
  ~GameRun() {
    LogCapture quiet;
    _engine.Shutdown();
  }

  bool IsLoaded() const { return _loaded; }
  RenderSystem& Render() { return *_render; }

  // One frame: its whole CPU time and the render subsystem's part of it.
  FrameCosts Frame() {
    LogCapture quiet;  // the game logs every hit
    const auto start = Clock::now();
    _engine.RunFrame();
    FrameCosts c;
    c.frameSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    c.renderSeconds = _render->LastFrameSeconds();
    c.drawCalls = _render->Stats().drawCalls;
    return c;
  }

 private:
  Engine _engine;
  RenderSystem* _render = nullptr;
  bool _loaded = false;
};

FrameCosts Mean(const std::vector<FrameCosts>& frames) {
  FrameCosts m;
  for (const FrameCosts& f : frames) {
    m.frameSeconds += f.frameSeconds;
    m.renderSeconds += f.renderSeconds;
  }
  m.frameSeconds /= static_cast<double>(frames.size());
  m.renderSeconds /= static_cast<double>(frames.size());
  m.drawCalls = frames.back().drawCalls;
  return m;
}

FrameCosts HeadlessFrames(int count) {
  GameRun run(std::make_unique<RenderSystem>(Width, Height));
  std::vector<FrameCosts> frames;
  for (int i = 0; i < count; ++i) frames.push_back(run.Frame());
  return Mean(frames);
}

void BM_GameSceneHeadless(benchmark::State& state) {
  GameRun run(std::make_unique<RenderSystem>(Width, Height));
  if (!run.IsLoaded()) return state.SkipWithError("the main scene did not load");
  std::vector<FrameCosts> frames;
  for (auto _ : state) frames.push_back(run.Frame());
  const FrameCosts m = Mean(frames);
  state.counters["draw_calls"] = m.drawCalls;
  state.counters["frame_us"] = m.frameSeconds * 1e6;
  state.counters["render_us"] = m.renderSeconds * 1e6;
}
BENCHMARK(BM_GameSceneHeadless)->Iterations(MeasuredFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): multisampling of the frame buffer.
void BM_GameSceneGl(benchmark::State& state) {
  WindowSettings settings;
  settings.mode = WindowMode::Offscreen;
  settings.width = Width;
  settings.height = Height;
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderDevice> device;
  {
    LogCapture quiet;
    window = Window::Open(settings);
    if (window) device = GlRenderDevice::Create(*window, {.samples = static_cast<int>(state.range(0))});
  }
  if (!device) return state.SkipWithError("no OpenGL 3.3 context here");
  const FrameCosts headless = HeadlessFrames(MeasuredFrames);  // the baseline, same frames, same run

  GameRun run(std::make_unique<RenderSystem>(std::move(device)));
  if (!run.IsLoaded()) return state.SkipWithError("the main scene did not load");
  std::vector<FrameCosts> frames;
  for (auto _ : state) frames.push_back(run.Frame());
  const FrameCosts m = Mean(frames);
  state.counters["draw_calls"] = m.drawCalls;
  state.counters["frame_us"] = m.frameSeconds * 1e6;
  state.counters["headless_frame_us"] = headless.frameSeconds * 1e6;
  state.counters["ratio_vs_headless"] = m.frameSeconds / headless.frameSeconds;
  state.counters["render_us"] = m.renderSeconds * 1e6;
  state.counters["headless_render_us"] = headless.renderSeconds * 1e6;
  state.counters["render_ratio_vs_headless"] = m.renderSeconds / headless.renderSeconds;
  state.SetLabel(std::to_string(state.range(0)) + "x samples, " + run.Render().GetDevice().Describe());
}
BENCHMARK(BM_GameSceneGl)
    ->Arg(1)
    ->Arg(4)
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
