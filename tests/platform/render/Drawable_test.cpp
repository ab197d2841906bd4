// Drawables queue themselves: the render subsystem collects whatever is live and seen, in draw
// order, and the main camera gives the frame its view.

#include "platform/render/Drawable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/Camera.h"
#include "platform/log/Log.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace Platform {
namespace {

// Records its queueing into a shared log, and queues one cube so the queue shows it too.
struct Probe : Component, Drawable {
  explicit Probe(DrawOrder order = DrawOrder::Scene) : Drawable(order) {}
  std::vector<std::string>* log = nullptr;
  std::string label;
  void QueueItems(DrawContext& context) override {
    if (!context.Sees(*this)) return;
    if (log != nullptr) log->push_back(label);
    context.queue.AddMesh(MeshKind::Cube, Matrix4x4::Identity(), Color::White());
  }
};

TEST(Drawables, QueueByDrawOrderThenAgeAndOnlyWhenLiveAndSeen) {
  LogCapture quiet;
  std::vector<std::string> log;
  Engine engine;
  RenderSystem& render = engine.AddSubsystem(std::make_unique<RenderSystem>(64, 64));
  SceneObject& cameraObject = engine.CreateSceneObject("Camera");
  cameraObject.SetTag(Camera::MainCameraTag);
  cameraObject.AddComponent<Camera>().cullingMask = ~(1u << 5);
  auto add = [&](Engine& e, const std::string& label, int layer) -> Probe& {
    SceneObject& o = e.CreateSceneObject(label);
    o.SetLayer(layer);
    Probe& p = o.AddComponent<Probe>();
    p.log = &log;
    p.label = label;
    return p;
  };
  add(engine, "first", 0);
  add(engine, "culled", 5);
  add(engine, "disabled", 0).SetEnabled(false);
  SceneObject& late = engine.CreateSceneObject("late");
  late.AddComponent<Probe>(DrawOrder::View).log = &log;  // made last, queues first
  late.GetComponent<Probe>()->label = "view";
  add(engine, "second", 0);
  RenderQueue queue;
  render.CollectFrame(queue);
  EXPECT_EQ(queue.MeshCount(), 3u);
  EXPECT_EQ(log, (std::vector<std::string>{"view", "first", "second"}));
}

TEST(Drawables, TheMainCameraGivesTheViewAndAFrameWithoutOneWarnsOnce) {
  Engine engine;
  RenderSystem& render = engine.AddSubsystem(std::make_unique<RenderSystem>(64, 64));
  RenderQueue queue;
  {
    LogCapture log;
    render.CollectFrame(queue);
    render.CollectFrame(queue);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  }
  SceneObject& o = engine.CreateSceneObject("Camera");
  o.GetTransform().SetPosition({1, 2, -7});
  o.AddComponent<Camera>().orthographicSize = 3;
  render.CollectFrame(queue);
  EXPECT_EQ(render.LastCameraView().position, Vector3(1, 2, -7));
  EXPECT_FLOAT_EQ(render.LastCameraView().orthographicSize, 3);
}

// Destroyed drawables leave holes that are closed later (at the next collection, or while making a
// new drawable in runs that never render); whatever survives still draws once, and a survivor
// destroyed after the holes were closed is the one that stops drawing.
TEST(Drawables, ManyDestroyedWithoutRenderingLeaveTheSurvivorsDrawingOnce) {
  LogCapture quiet;
  Engine engine;  // no render subsystem yet: nothing collects frames
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 300; ++i) {
    objects.push_back(&engine.CreateSceneObject("Probe"));
    objects.back()->AddComponent<Probe>();
  }
  for (int i = 0; i < 250; ++i) engine.Destroy(*objects[i]);
  engine.RunFrame();
  engine.CreateSceneObject("Late").AddComponent<Probe>();  // closes the holes
  engine.Destroy(*objects[299]);
  engine.RunFrame();
  RenderSystem& render = engine.AddSubsystem(std::make_unique<RenderSystem>(64, 64));
  RenderQueue queue;
  render.CollectFrame(queue);
  EXPECT_EQ(queue.MeshCount(), 50u);  // 49 survivors and the late one
}

}  // namespace
}  // namespace Platform
