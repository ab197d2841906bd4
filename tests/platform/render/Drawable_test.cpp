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
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/TextLabel.h"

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

// Labels and trails are listed for drawing only while active and enabled, so a frame never visits
// a hidden or broken one, and one destroyed in the middle of a frame is out before the frame draws.
TEST(Drawables, LabelsAndTrailsAreListedOnlyWhileActiveAndEnabled) {
  LogCapture quiet;
  Engine engine;
  RenderSystem& render = engine.AddSubsystem(std::make_unique<RenderSystem>(64, 64));
  const std::size_t labelsBefore = Drawable::ListedCount(DrawOrder::WorldText);
  const std::size_t trailsBefore = Drawable::ListedCount(DrawOrder::Trails);
  std::vector<TextLabel*> labels;
  for (int i = 0; i < 4; ++i) {
    SceneObject& ball = engine.CreateSceneObject("Ball");
    ball.AddComponent<TrailRenderer>();
    SceneObject& number = engine.CreateSceneObject("Number");
    number.GetTransform().SetParent(&ball.GetTransform(), false);
    labels.push_back(&number.AddComponent<TextLabel>());
    labels.back()->text = std::to_string(i);
  }
  auto labelsListed = [&] { return Drawable::ListedCount(DrawOrder::WorldText) - labelsBefore; };
  auto trailsListed = [&] { return Drawable::ListedCount(DrawOrder::Trails) - trailsBefore; };
  EXPECT_EQ(labelsListed(), 4u);
  EXPECT_EQ(trailsListed(), 4u);

  labels[0]->SetEnabled(false);
  SceneObject& ball1 = labels[1]->GetTransform().GetParent()->GetSceneObject();
  ball1.SetActive(false);  // its label with it
  engine.Destroy(labels[2]->GetTransform().GetParent()->GetSceneObject());
  EXPECT_EQ(labelsListed(), 1u) << "disabled, deactivated and destroyed ones leave at once";
  EXPECT_EQ(trailsListed(), 2u);
  RenderQueue queue;
  render.CollectFrame(queue);
  EXPECT_EQ(queue.WorldSpriteCount(), 1u);

  engine.RunFrame();  // the destroyed ball is gone
  labels[0]->SetEnabled(true);
  ball1.SetActive(true);
  EXPECT_EQ(labelsListed(), 3u);
  EXPECT_EQ(trailsListed(), 3u);
  render.CollectFrame(queue);
  EXPECT_EQ(queue.WorldSpriteCount(), 3u);
}

}  // namespace
}  // namespace Platform
