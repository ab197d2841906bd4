// A full game frame (a 64 x 64 picture of blocks, 64 numbered balls, a trail, particles, floating
// texts and a menu) submitted to the GL device, against the same frame submitted to the null device
// in the same run. Counters: draw_calls of the frame (goal: 20 at most), headless_us (the null
// device's submission of the same queue, measured first in the same benchmark), and
// ratio_vs_headless = GL submission time / headless submission time. "finish" variants wait for
// the GPU (Mesa llvmpipe here) to complete each frame. The "scene" benchmarks run the same frame as
// scene objects through the render subsystem, collection from the scene included.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "platform/backends/GlRenderDevice.h"
#include "platform/backends/Window.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Log.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/TextLabel.h"

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

// Times one fixed picture in two forms: a RenderQueue filled by hand and an Engine scene that a
// RenderSystem collects. The plain queue benchmarks fill the queue once and resubmit it, so only
// BM_GameFrameQueueBuild times the filling, while the scene benchmarks pay for collection in each
// OnRender. Benchmarks that report a ratio measure the null device first, then keep their own
// running total, since the library's mean is not available inside the body. The GL benchmarks open
// a window, create a device from it, draw a few untimed frames and call Finish before the timed
// loop.
constexpr int Width = 720;
constexpr int Height = 1280;

void QueueGameFrame(RenderQueue& queue) {
  // Clearing first lets the same queue be refilled again and again, as BM_GameFrameQueueBuild
  // does; without it each call would add another 4096 cubes.
  queue.Clear();
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Spreads the blocks in depth over -0.1 to 0.1 without a random generator, so every run
      // draws the same picture. For x = 3, y = 2: 47 % 21 = 5, less 10 is -5, giving -0.05.
      const float jitter = static_cast<float>((x * 7 + y * 13) % 21 - 10) * 0.01f;
      queue.AddMesh(MeshKind::Cube,
                    Matrix4x4::TRS({(x - 32) * 0.1f, (y - 32) * 0.1f + 1, jitter}, Quaternion::Identity(),
                                   Vector3::One() * 0.1f),
                    Color(0.4f + x / 160.0f, 0.5f, 0.6f + y / 200.0f));
    }
  }
  TextStyle number;
  number.size = 0.16f;
  number.outline = 0.06f;
  for (int i = 0; i < 64; ++i) {
    const Vector3 p{std::cos(i * 0.7f) * 2.5f, -3.0f + std::sin(i * 1.3f) * 1.5f, -0.5f};
    queue.AddMesh(MeshKind::Sphere, Matrix4x4::TRS(p, Quaternion::Identity(), Vector3::One() * 0.3f),
                  Color(0.9f, 0.5f, 0.4f));
    // The labels cycle through the ten powers of two from 2 to 1024: i = 9 gives 1024 and i = 10
    // starts again at 2. The offset of -0.16 moves the text towards the camera, which sits at z =
    // -12, so it lies in front of the ball's centre.
    queue.AddWorldText(std::to_string(2 << (i % 10)), p + Vector3{0, 0, -0.16f}, number);
  }
  Vector3 trail[12];
  float widths[12];
  Color colors[12];
  // The ribbon grows from nothing at point 0 to width 0.33 and alpha 11/16 at point 11, so both
  // width and colour vary along it.
  for (int i = 0; i < 12; ++i) {
    trail[i] = {-2.0f + i * 0.15f, -1.0f - i * 0.05f, -0.6f};
    widths[i] = 0.03f * i;
    colors[i] = Color(1, 1, 1, i / 16.0f);
  }
  queue.AddWorldRibbon(trail, widths, colors, 12);
  // Steps of 0.26 radians put the 24 shapes almost evenly round a circle of radius 0.5: 24 * 0.26
  // = 6.24, just under a full turn.
  for (int i = 0; i < 24; ++i) {
    queue.AddWorldShape({std::cos(i * 0.26f) * 0.5f, 1 + std::sin(i * 0.26f) * 0.5f, -0.6f}, {0.08f, 0.08f},
                        Color(1, 0.8f, 0.3f, 0.8f), 0.04f, 0.01f);
  }
  for (int i = 0; i < 6; ++i) queue.AddWorldText("$4", {i * 0.5f - 1.5f, 2.5f, -0.7f}, number);
  TextStyle menu;
  menu.size = 30;
  for (int i = 0; i < 3; ++i) {
    // The coordinates are written for a Width of 720: the three buttons start at 20, 250 and 480,
    // and the last one ends at 700. A different Width needs new numbers here and for the text at x
    // = 360, which is half of it.
    queue.AddScreenRect({20.0f + i * 230, 30, 220, 130}, Color(0.36f, 0.62f, 0.95f), 24);
    queue.AddScreenText("$" + std::to_string(10 * (i + 1)), {130.0f + i * 230, 80}, menu);
  }
  menu.size = 56;
  queue.AddScreenText("123456", {360, 1200}, menu);
}

CameraView DefaultView() {
  CameraView view;
  view.position = {0, 0, -12};
  return view;
}

// Mean seconds of one submission of the queue to the null device.
double HeadlessSubmitSeconds(const RenderQueue& queue, int repetitions) {
  NullRenderDevice device;
  const CameraView camera = DefaultView();
  const auto start = Clock::now();
  // One pair of clock reads spans the whole loop, so their cost is spread over all repetitions.
  // The count must be above zero, as the total is divided by it.
  for (int i = 0; i < repetitions; ++i) queue.RenderFrame(device, camera, {}, Width, Height);
  return std::chrono::duration<double>(Clock::now() - start).count() / repetitions;
}

void BM_GameFrameHeadless(benchmark::State& state) {
  RenderQueue queue;
  QueueGameFrame(queue);
  NullRenderDevice device;
  const CameraView camera = DefaultView();
  for (auto _ : state) queue.RenderFrame(device, camera, {}, Width, Height);
  state.counters["draw_calls"] = device.Stats().drawCalls;
}
BENCHMARK(BM_GameFrameHeadless)->Unit(benchmark::kMicrosecond);

// Building the queue (what the scene traversal produces each frame) against the headless submission.
void BM_GameFrameQueueBuild(benchmark::State& state) {
  RenderQueue queue;
  // This first fill is needed by the headless measurement below, which would otherwise time an
  // empty queue.
  QueueGameFrame(queue);
  const double headless = HeadlessSubmitSeconds(queue, 200);
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    QueueGameFrame(queue);
    total += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const double mean = total / static_cast<double>(state.iterations());
  state.counters["headless_us"] = headless * 1e6;
  // Here the numerator is the time to fill the queue, not to submit it: 200 us of filling against
  // 100 us of null submission gives 2.
  state.counters["ratio_vs_headless"] = mean / headless;
}
BENCHMARK(BM_GameFrameQueueBuild)->Unit(benchmark::kMicrosecond);

// range(0): multisampling; range(1): 1 to wait for the GPU after each frame.
void BM_GameFrameGl(benchmark::State& state) {
  WindowSettings settings;
  settings.mode = WindowMode::Offscreen;
  settings.width = Width;
  settings.height = Height;
  // Declared before the device so that it is destroyed after it, as the device is created from
  // this window.
  std::unique_ptr<Window> window;
  {
    // The braces end the capture once the attempt to open is over, so it does not span the
    // benchmark itself.
    LogCapture quiet;
    window = Window::Open(settings);
  }
  std::unique_ptr<GlRenderDevice> device;
  if (window) device = GlRenderDevice::Create(*window, {.samples = static_cast<int>(state.range(0))});
  // Covers both failures: with no window the device is never created and stays null. The return
  // matters because the code below dereferences the device.
  if (!device) {
    state.SkipWithError("no OpenGL 3.3 context here");
    return;
  }
  const bool finish = state.range(1) != 0;
  RenderQueue queue;
  QueueGameFrame(queue);
  const double headless = HeadlessSubmitSeconds(queue, 200);
  const CameraView camera = DefaultView();
  for (int i = 0; i < 3; ++i) queue.RenderFrame(*device, camera, {}, Width, Height);  // warm: uploads, atlas
  // Waits out the warm-up frames, so that their leftover GPU work is not charged to the first
  // timed one.
  device->Finish();
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    queue.RenderFrame(*device, camera, {}, Width, Height);
    // Inside the timed span on purpose: with finish set, the mean and the ratio include the GPU's
    // work, otherwise just the submission.
    if (finish) device->Finish();
    total += std::chrono::duration<double>(Clock::now() - start).count();
  }
  device->Finish();
  const double mean = total / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = device->Stats().drawCalls;
  state.counters["headless_us"] = headless * 1e6;
  state.counters["ratio_vs_headless"] = mean / headless;
  state.SetLabel(std::string(finish ? "finish, " : "submit, ") + std::to_string(state.range(0)) +
                 "x samples");
}
// Wall time is used because the default CPU time of the calling thread would leave out time spent
// waiting for the GPU or work done on other threads.
BENCHMARK(BM_GameFrameGl)
    ->Args({1, 0})
    ->Args({4, 0})
    ->Args({1, 1})
    ->Args({4, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same frame as a scene: 4096 block objects with their own material instances, 64 balls with a
// number label and a trail each, through the render subsystem (collection from the scene included).
void BuildScene(Engine& engine) {
  SceneObject& cameraObject = engine.CreateSceneObject("Main Camera");
  cameraObject.SetTag(Camera::MainCameraTag);
  cameraObject.GetTransform().SetPosition({0, 0, -12});
  cameraObject.AddComponent<Camera>();
  auto shared = std::make_shared<Material>();
  SceneObject& picture = engine.CreateSceneObject("PixelBlocks");
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      SceneObject& block = engine.CreateSceneObject("Block");
      block.GetTransform().SetParent(&picture.GetTransform(), false);
      // The parent's transform is left untouched, so these local positions are the same numbers
      // QueueGameFrame uses. Keep the two formulas in step, or the two forms stop showing the same
      // picture.
      block.GetTransform().SetLocalPosition(
          {(x - 32) * 0.1f, (y - 32) * 0.1f + 1, ((x * 7 + y * 13) % 21 - 10) * 0.01f});
      block.GetTransform().SetLocalScale(Vector3::One() * 0.1f);
      MeshRenderer& r = block.AddComponent<MeshRenderer>();
      r.SetSharedMaterial(shared);
      // Each block has a different colour, so it is written through GetMaterial to the renderer's
      // own instance and not to the material all 4096 blocks were given.
      r.GetMaterial().SetMainColor(Color(0.4f + x / 160.0f, 0.5f, 0.6f + y / 200.0f));
    }
  }
  for (int i = 0; i < 64; ++i) {
    SceneObject& ball = engine.CreateSceneObject("Ball");
    ball.GetTransform().SetPosition({std::cos(i * 0.7f) * 2.5f, -3.0f + std::sin(i * 1.3f) * 1.5f, -0.5f});
    ball.GetTransform().SetLocalScale(Vector3::One() * 0.3f);
    MeshRenderer& r = ball.AddComponent<MeshRenderer>();
    r.SetMesh(MeshKind::Sphere);
    r.GetMaterial().SetMainColor(Color(0.9f, 0.5f, 0.4f));
    ball.AddComponent<TrailRenderer>();
    SceneObject& number = engine.CreateSceneObject("Number");
    number.GetTransform().SetParent(&ball.GetTransform(), false);
    // Local units are scaled by the ball's 0.3: -0.52 becomes -0.156, close to the -0.16 in
    // QueueGameFrame, and the font size 0.5 becomes 0.15 against 0.16 there.
    number.GetTransform().SetLocalPosition({0, 0, -0.52f});
    TextLabel& label = number.AddComponent<TextLabel>();
    label.text = std::to_string(2 << (i % 10));
    label.fontSize = 0.5f;
  }
}

// Mean seconds of the render subsystem's frame (collect and submit) on the null device.
double HeadlessSceneSeconds(int repetitions) {
  Engine engine;
  RenderSystem& render = engine.AddSubsystem(std::make_unique<RenderSystem>(Width, Height));
  BuildScene(engine);
  // Whole engine frames run first, so that one-time work of a new scene stays out of the mean.
  engine.RunFrames(2);
  double total = 0;
  for (int i = 0; i < repetitions; ++i) {
    render.OnRender();
    // Holds the latest frame only, so it must be added after each OnRender.
    total += render.LastFrameSeconds();
  }
  return total / repetitions;
}

void BM_GameSceneHeadless(benchmark::State& state) {
  Engine engine;
  RenderSystem& render = engine.AddSubsystem(std::make_unique<RenderSystem>(Width, Height));
  BuildScene(engine);
  engine.RunFrames(2);
  for (auto _ : state) render.OnRender();
  state.counters["draw_calls"] = render.Stats().drawCalls;
  state.counters["instances"] = render.Stats().meshInstances;
}
BENCHMARK(BM_GameSceneHeadless)->Unit(benchmark::kMicrosecond);

void BM_GameSceneGl(benchmark::State& state) {
  WindowSettings settings;
  settings.mode = WindowMode::Offscreen;
  settings.width = Width;
  settings.height = Height;
  std::unique_ptr<Window> window;
  {
    LogCapture quiet;
    window = Window::Open(settings);
  }
  std::unique_ptr<GlRenderDevice> device;
  if (window) device = GlRenderDevice::Create(*window, {.samples = static_cast<int>(state.range(0))});
  if (!device) {
    state.SkipWithError("no OpenGL 3.3 context here");
    return;
  }
  // Runs before the GL scene exists; its own engine and scene are gone by the time the next ones
  // are built.
  const double headless = HeadlessSceneSeconds(100);
  Engine engine;
  // Taken before the move below empties device, as Finish is still needed later. The pointer is
  // good only while the engine, and with it the render subsystem, is alive.
  GlRenderDevice* gl = device.get();
  RenderSystem& render = engine.AddSubsystem(std::make_unique<RenderSystem>(std::move(device)));
  BuildScene(engine);
  engine.RunFrames(3);
  gl->Finish();
  double total = 0;
  for (auto _ : state) {
    render.OnRender();
    // The ratio uses the subsystem's own frame time on both sides, as HeadlessSceneSeconds reads
    // the same value. No Finish is called in the loop, so waiting for the GPU is not deliberately
    // included.
    total += render.LastFrameSeconds();
  }
  gl->Finish();
  const double mean = total / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = render.Stats().drawCalls;
  state.counters["headless_us"] = headless * 1e6;
  state.counters["ratio_vs_headless"] = mean / headless;
  state.SetLabel(std::to_string(state.range(0)) + "x samples");
}
BENCHMARK(BM_GameSceneGl)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

// The stock main is enough here, because each ratio is worked out inside its benchmark and
// reported as a counter.
BENCHMARK_MAIN();
