// Drawing the game as the field grows: the real game (main scene) with 64 and 1,024 balls on
// pictures of 64 and 128 pixels a side, each ball with its number label and trail, blocks throwing
// floating texts as they are hit.
//
// The camera keeps the whole field (walls around the picture) in view, so on the 128 picture the
// balls stand about 11 pixels across and are drawn with the low-detail sphere.
//
// Cases, per picture side and ball count ("side/balls"):
//   draw/<side>/<balls>/null   the render subsystem's collection and submission of a game frame
//                              (RenderSystem::LastFrameSeconds: our code, the null device)
//   draw/<side>/<balls>/gl     the same through the GL device into an offscreen window (CPU side:
//                              the GPU, Mesa llvmpipe here, is never waited for)
//   bare/<side>/<balls>        baseline: a plain loop queueing the same frame's items (every mesh
//                              instance, label and floating text, read once from the scene beforehand)
//                              and submitting them to the null device
//   ordinary/<side>/<balls>    a whole game frame (game, physics, collection, null device)
//   relaunch/<side>/<balls>    the mean whole frame over the second that starts with a relaunch (the
//                              picture completes, the next is made while the balls wait, then put
//                              in play as every ball starts again from one point); launch_ms is
//                              that first frame, wait_ms and wait_worst_ms the wait before it
// Counters: draw_calls, instances (mesh instances drawn), triangles (GL), collect_ms, worst_ms (the slowest
// frame measured); the ratios (draw against bare, relaunch against ordinary) print at the end. Goals:
// draw/128/1024/null at most 2 ms with under 20 draw calls; relaunch at most 1.2 times the ordinary frame.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventRegister.h"
#include "core/events/GameEvent.h"
#include "engine/health/Health.h"
#include "game/Game.h"
#include "game/GameField.h"
#include "game/autoplay/PlaySession.h"
#include "game/balls/BallsManager.h"
#include "game/data/GameDataStore.h"
#include "game/pixels/ImageBlocksGenerator.h"
#include "game/pixels/PixelBlock.h"
#include "platform/backends/GlRenderDevice.h"
#include "platform/backends/Window.h"
#include "platform/data/AssetLibrary.h"
#include "platform/feedback/FeedbackSystem.h"
#include "platform/graphics/CameraFit.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Log.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/TextLabel.h"
#include "support/RatioReporter.h"

namespace {

namespace fs = std::filesystem;
using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Korvane::Tools::EventRegister;
using Clock = std::chrono::steady_clock;
using ZvBench::GameField::MakeAssets;
using ZvBench::GameField::TempFolder;

constexpr int Width = 720;
constexpr int Height = 1280;
// Blocks of 20 hit points (art level 9) outlast every measured frame, so the picture stays whole
// and keeps throwing floating texts.
constexpr int ArtLevel = 9;
constexpr int WarmUpFrames = 120;
constexpr int MeasuredFrames = 60;

// Counts new pictures (LoadNewArt), which relaunch every ball.
struct NewPictureWatch : Korvane::Tools::KVEventListener<GameEvent> {
  int newPictures = 0;
  void OnKVEvent(GameEvent e) override {
    if (e.EventType == GameEventTypes::LoadNewArt) ++newPictures;
  }
};

// One game of one case, drawn through the given device (built lazily: a GL device needs its window
// before the engine).
struct World {
  TempFolder folder;
  std::unique_ptr<PlaySession> session;
  Platform::RenderSystem* render = nullptr;
  NewPictureWatch watch;

  bool Build(int side, int balls, std::unique_ptr<Platform::RenderDevice> device) {
    if (folder.path.empty()) return false;
    Platform::LogCapture quiet;
    fs::path assets = MakeAssets(folder.path, side);
    // Numbers of several digits, so the labels are not all one glyph.
    std::vector<std::int32_t> numbers;
    for (int i = 0; i < balls; ++i) numbers.push_back(2 << (i % 12));
    ZvBench::GameField::WriteStart(folder, ArtLevel, numbers);

    PlaySession::Options options;
    options.seed = 64;
    options.assetsDir = assets;
    options.beforeLoad = [this, &device](Platform::Engine& engine) {
      auto system = device ? std::make_unique<Platform::RenderSystem>(std::move(device))
                           : std::make_unique<Platform::RenderSystem>(Width, Height);
      render = &engine.AddSubsystem(std::move(system));
    };
    session = std::make_unique<PlaySession>(options);
    if (!session->IsLoaded() || render == nullptr) return false;
    EventRegister::KVEventStartListening<GameEvent>(&watch);
    Platform::Engine& engine = session->GetEngine();
    Game::Handles game = Game::Find();
    if (!ZvBench::GameField::LayOut(engine, side)) return false;
    const float h = static_cast<float>(side) * ZvBench::GameField::BlockSize / 2.0f;
    // The camera keeps the whole field in view, as a player of such a picture would see it.
    Platform::SceneObject* camera = engine.FindSceneObject("Main Camera");
    auto* fit = camera != nullptr ? camera->GetComponent<Platform::CameraFit>() : nullptr;
    if (fit == nullptr) return false;
    fit->center = {0.0f, -1.0f, -1.0f};
    fit->size = {2 * h + 3.2f, 2 * h + 5.2f};
    for (int i = 0; i < WarmUpFrames; ++i) session->RunFrame();
    return static_cast<int>(game.balls->GetBalls().size()) == balls;
  }

  // Seconds of one whole frame.
  double Frame() {
    Platform::LogCapture quiet;  // the game logs every hit
    const auto start = Clock::now();
    session->RunFrame();
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  ~World() {
    EventRegister::KVEventStopListening<GameEvent>(&watch);
    if (session) {
      Platform::LogCapture quiet;
      session->Finish();
    }
    session.reset();
    unsetenv("ZENTROVAN_DATA_DIR");
  }
};

std::unique_ptr<Platform::Window> g_window;  // the GL cases' offscreen window, kept for the run

std::unique_ptr<Platform::RenderDevice> OpenGlDevice() {
  Platform::LogCapture quiet;
  if (!g_window) {
    Platform::WindowSettings settings;
    settings.mode = Platform::WindowMode::Offscreen;
    settings.width = Width;
    settings.height = Height;
    g_window = Platform::Window::Open(settings);
  }
  if (!g_window) return nullptr;
  return Platform::GlRenderDevice::Create(*g_window, {.samples = 1});
}

void BM_Draw(benchmark::State& state, int side, int balls, bool gl) {
  std::unique_ptr<Platform::RenderDevice> device;
  if (gl) {
    device = OpenGlDevice();
    if (!device) return state.SkipWithError("no OpenGL 3.3 context here");
  }
  World world;
  if (!world.Build(side, balls, std::move(device)))
    return state.SkipWithError("the game world could not be built (see the log)");
  double total = 0.0;
  for (auto _ : state) {
    world.Frame();
    const double seconds = world.render->LastFrameSeconds();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["draw_calls"] = world.render->Stats().drawCalls;
  state.counters["instances"] = world.render->Stats().meshInstances;
  state.counters["triangles"] = world.render->Stats().triangles;  // counted by the GL device
  state.counters["collect_ms"] = total / static_cast<double>(state.iterations()) * 1e3;
}

// What the frame queues, read once from the scene: the baseline loops over these plain arrays.
struct FrameItems {
  struct Mesh {
    Platform::MeshKind kind;
    Platform::Matrix4x4 model;
    Platform::Color color;
    Platform::Shading shading;
  };
  struct Text {
    std::string text;
    Platform::Vector3 anchor;
    Platform::TextStyle style;
  };
  std::vector<Mesh> meshes;
  std::vector<Text> texts;

  void Read(Platform::Engine& engine) {
    std::vector<Platform::MeshRenderer*> renderers;
    engine.FindObjectsOfType<Platform::MeshRenderer>(renderers);
    for (const Platform::MeshRenderer* r : renderers) {
      if (!r->IsActiveAndEnabled()) continue;
      const Platform::Material* m = r->GetDrawnMaterial();
      meshes.push_back(
          {r->GetMesh(), r->GetTransform().LocalToWorldMatrix(),
           m != nullptr ? m->GetMainColor() : Platform::Color::White(),
           m != nullptr && m->GetShader() == "unlit" ? Platform::Shading::Unlit : Platform::Shading::Lit});
    }
    std::vector<Platform::TextLabel*> labels;
    engine.FindObjectsOfType<Platform::TextLabel>(labels);
    for (const Platform::TextLabel* l : labels) {
      if (!l->IsActiveAndEnabled() || l->IsOnCanvas()) continue;
      Platform::TextStyle style;
      style.size = l->fontSize * l->GetTransform().GetLossyScale().y;
      style.color = l->GetDrawColor();
      style.outline = l->outline;
      texts.push_back({l->text, l->GetTransform().GetPosition(), style});
    }
    Platform::TextStyle floating;
    floating.outline = 0.06f;
    for (const Platform::FloatingTextItem& t : Platform::FeedbackSystem::Of(engine).FloatingTexts()) {
      floating.size = t.size;
      floating.color = t.color;
      texts.push_back({t.text, t.position, floating});
    }
  }
};

void BM_Bare(benchmark::State& state, int side, int balls) {
  FrameItems items;
  Platform::CameraView view;
  {
    World world;
    if (!world.Build(side, balls, nullptr))
      return state.SkipWithError("the game world could not be built (see the log)");
    world.Frame();
    items.Read(world.session->GetEngine());
    view = world.render->LastCameraView();
  }
  Platform::NullRenderDevice device(Width, Height);
  Platform::RenderQueue queue;
  const Platform::SceneLighting lighting;
  for (auto _ : state) {
    const auto start = Clock::now();
    queue.Clear();
    for (const auto& m : items.meshes) queue.AddMesh(m.kind, m.model, m.color, m.shading);
    for (const auto& t : items.texts) queue.AddWorldText(t.text, t.anchor, t.style);
    queue.RenderFrame(device, view, lighting, Width, Height);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["draw_calls"] = device.Stats().drawCalls;
  state.counters["instances"] = device.Stats().meshInstances;
}

void BM_Ordinary(benchmark::State& state, int side, int balls) {
  World world;
  if (!world.Build(side, balls, nullptr))
    return state.SkipWithError("the game world could not be built (see the log)");
  double worst = 0.0;
  for (auto _ : state) {
    const double seconds = world.Frame();
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["worst_ms"] = worst * 1e3;
}

// Every block is broken; the game completes the picture, parks the balls, makes the next
// picture while they wait, puts it in play a second later and launches every ball from the spawn
// point. The iterations are the frames of the second that starts with that launch frame (measured
// beforehand, so the launch frame itself counts); the wait before it is reported apart.
void BM_Relaunch(benchmark::State& state, int side, int balls) {
  World world;
  if (!world.Build(side, balls, nullptr))
    return state.SkipWithError("the game world could not be built (see the log)");
  {
    // Every block but one breaks, and their bursts and death effects have played out, so that the
    // wait measured is the one after a picture's last block, as in play.
    Platform::LogCapture quiet;
    std::vector<PixelBlock*> blocks;
    world.session->GetEngine().FindObjectsOfType<PixelBlock>(blocks);
    Korvane::Engine::Health* last = nullptr;
    for (PixelBlock* block : blocks) {
      Korvane::Engine::Health* health = block->BlockHealth.Get();
      if (health == nullptr || health->CurrentHealth <= 0) continue;
      if (last != nullptr) last->Kill();
      last = health;
    }
    for (int i = 0; i < 90; ++i) world.Frame();
    if (last != nullptr) last->Kill();
  }
  const int before = world.watch.newPictures;
  double waitTotal = 0.0;
  double waitWorst = 0.0;
  int waitFrames = 0;
  std::vector<double> second;
  for (int i = 0; i < 600 && second.empty(); ++i) {
    const double seconds = world.Frame();
    if (world.watch.newPictures != before) {
      second.push_back(seconds);
    } else {
      waitTotal += seconds;
      waitWorst = std::max(waitWorst, seconds);
      ++waitFrames;
    }
  }
  if (second.empty()) return state.SkipWithError("no new picture after the last block broke");
  while (second.size() < static_cast<std::size_t>(state.max_iterations)) second.push_back(world.Frame());
  std::size_t i = 0;
  for (auto _ : state) state.SetIterationTime(second[i++]);
  state.counters["launch_ms"] = second[0] * 1e3;
  state.counters["worst_ms"] = *std::max_element(second.begin(), second.end()) * 1e3;
  state.counters["wait_ms"] = waitFrames > 0 ? waitTotal / waitFrames * 1e3 : 0.0;
  state.counters["wait_worst_ms"] = waitWorst * 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int side : {64, 128}) {
    for (int balls : {64, 1024}) {
      const std::string c = std::to_string(side) + "/" + std::to_string(balls);
      benchmark::RegisterBenchmark(("bare/" + c).c_str(), BM_Bare, side, balls)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(MeasuredFrames)
          ->UseManualTime();
      for (bool gl : {false, true}) {
        benchmark::RegisterBenchmark(("draw/" + c + (gl ? "/gl" : "/null")).c_str(), BM_Draw, side, balls, gl)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(MeasuredFrames)
            ->UseManualTime();
        pairs.emplace_back("draw/" + c + (gl ? "/gl" : "/null"), "bare/" + c);
      }
      benchmark::RegisterBenchmark(("ordinary/" + c).c_str(), BM_Ordinary, side, balls)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(MeasuredFrames)
          ->UseManualTime();
      benchmark::RegisterBenchmark(("relaunch/" + c).c_str(), BM_Relaunch, side, balls)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(MeasuredFrames)
          ->UseManualTime();
      pairs.emplace_back("relaunch/" + c, "ordinary/" + c);
    }
  }
  benchmark::Initialize(&argc, argv);
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  ZvBench::RatioReporter reporter(pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  g_window.reset();
  return 0;
}
