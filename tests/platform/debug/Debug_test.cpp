// Timed debug lines: kept for their duration in game time (a list tests read headless), drawn over
// the scene only when shown.

#include "platform/debug/Debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/backends/GlRenderDevice.h"
#include "platform/graphics/Camera.h"
#include "platform/log/Log.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/support/GlTestSupport.h"

namespace Platform {
namespace {

// Runs a call inside the frame loop, on the frame it is asked for.
struct OnFrameCall : Component {
  std::int64_t frame = 1;
  std::function<void()> call;
  void OnFrame() override {
    if (Time::FrameCount() == frame && call) call();
  }
};

TEST(DebugLines, LiveForTheirDurationInGameTimeThenDropped) {
  struct Case {
    const char* what;
    std::function<float()> seconds;
    int framesSeen;  // frames, the one it was drawn in included, that still list it
  } cases[] = {
      {"no duration: the frame it was drawn in", [] { return 0.0f; }, 1},
      {"one frame time: exactly one frame", [] { return Time::FrameTime(); }, 1},
      {"a quarter second at 0.1 s frames", [] { return 0.25f; }, 3},
      {"a negative duration counts as none", [] { return -1.0f; }, 1},
  };
  for (const Case& c : cases) {
    Debug::ClearLines();
    Engine engine(EngineSettings{0.1f, 1});
    OnFrameCall& drawer = engine.CreateSceneObject("Drawer").AddComponent<OnFrameCall>();
    drawer.frame = Time::FrameCount() + 3;  // the first frame counted below
    drawer.call = [&] { Debug::DrawRay({1, 2, 3}, {0, -1, 0}, Color(0, 0, 1, 1), c.seconds()); };
    engine.RunFrames(2);
    int seen = 0;
    for (int frame = 0; frame < 6; ++frame) {
      engine.RunFrame();
      if (!Debug::Lines().empty()) ++seen;
    }
    EXPECT_EQ(seen, c.framesSeen) << c.what;
  }
  Debug::DrawLine({0, 0, 0}, {1, 1, 1}, Color(1, 0, 0, 1), 10.0f);
  ASSERT_EQ(Debug::Lines().size(), 1u);
  EXPECT_EQ(Debug::Lines()[0].to, Vector3(1, 1, 1));
  Debug::ClearLines();
  EXPECT_TRUE(Debug::Lines().empty());
}

TEST(DebugLines, QueuedOnlyWhileShown) {
  LogCapture quiet;
  Debug::ClearLines();
  Engine engine;
  RenderSystem& render = engine.AddSubsystem(std::make_unique<RenderSystem>(64, 64));
  Debug::DrawLine({0, 0, 0}, {1, 0, 0}, Color(1, 0, 0, 1), 5.0f);
  RenderQueue queue;
  render.CollectFrame(queue);
  EXPECT_EQ(queue.WorldSpriteCount(), 0u);
  Debug::ShowLines(true);
  render.CollectFrame(queue);
  EXPECT_EQ(queue.WorldSpriteCount(), 1u);
  Debug::ShowLines(false);
  Debug::ClearLines();
}

// Shown, a line is drawn for real over the scene, a few pixels wide.
TEST(DebugLines, AShownLineIsDrawnInTheFrame) {
  std::unique_ptr<Window> window = Testing::OpenOffscreenWindow(160, 120);
  if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be created here";
  auto device = GlRenderDevice::Create(*window, {.samples = 1});
  if (!device) GTEST_SKIP() << "No OpenGL 3.3 device here";
  LogCapture quiet;
  Debug::ClearLines();
  Engine engine;
  RenderSystem& render = engine.AddSubsystem(std::make_unique<RenderSystem>(std::move(device)));
  SceneObject& cameraObject = engine.CreateSceneObject("Main Camera");
  cameraObject.SetTag(Camera::MainCameraTag);
  cameraObject.GetTransform().SetPosition({0, 0, -10});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.projection = Camera::Projection::Orthographic;
  camera.backgroundColor = Color(0, 0, 0);
  Debug::ShowLines(true);
  Debug::DrawLine({-5, 0, 0}, {5, 0, 0}, Color(1, 0, 0, 1), 5.0f);  // across the middle
  engine.RunFrame();
  Debug::ShowLines(false);
  Debug::ClearLines();
  FrameCapture frame;
  ASSERT_TRUE(render.GetDevice().ReadFrame(frame));
  int red = 0;
  for (int y = 57; y <= 63; ++y) red = std::max<int>(red, frame.At(80, y)[0]);
  EXPECT_GT(red, 200);
  EXPECT_LT(frame.At(80, 60)[1], 60);
  EXPECT_LT(frame.At(80, 40)[0], 60);  // well off the line: background
}

}  // namespace
}  // namespace Platform
