// Colour flicker, camera facing and the debug rectangle.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "tools/ToolsComponents.h"
#include "tools/helpers/KVDebug.h"
#include "tools/helpers/KVFaceCamera.h"
#include "tools/helpers/KVImage.h"

namespace {

using namespace Korvane::Tools;
using Platform::Color;
using Platform::Vector3;

const Color kInitial{0.1f, 0.2f, 0.3f, 1.0f};
const Color kFlash{1.0f, 0.0f, 0.0f, 1.0f};

// Gives each test a block whose material starts at kInitial, in an engine with 0.1 s frames.
// Members are initialised in declaration order, so the engine must stay above the object and the
// object above its components.
class FlickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto material = std::make_shared<Platform::Material>();
    material->SetMainColor(kInitial);
    renderer.SetMaterial(material);
  }
  Color Now() { return renderer.GetMaterial().GetMainColor(); }
  Platform::Engine engine{Platform::EngineSettings{0.1f, 0}};
  Platform::SceneObject& object = engine.CreateSceneObject("block");
  Platform::MeshRenderer& renderer = object.AddComponent<Platform::MeshRenderer>();
  KVImage& image = object.AddComponent<KVImage>();
};

TEST_F(FlickerTest, AlternatesEveryPeriodThenLeavesTheInitialColour) {
  // The routine runs up to its first wait inside StartRoutine, so the flash is already visible
  // before a frame has run and becomes entry 0. Frames 1 and 3 bring back kInitial, and frame 2
  // flashes again.
  image.StartRoutine(KVImage::Flicker(&renderer, kInitial, kFlash, 0.1f, 0.3f));
  std::vector<Color> seen{Now()};
  for (int i = 0; i < 6; ++i) {
    engine.RunFrame();
    seen.push_back(Now());
  }
  // Two full cycles: the second starts before the 0.3 s stop and runs past it.
  EXPECT_EQ(seen, (std::vector<Color>{kFlash, kInitial, kFlash, kInitial, kInitial, kInitial, kInitial}));
}

TEST_F(FlickerTest, EqualColoursOrAMissingPropertyChangeNothing) {
  // With nothing to alternate, the routine ends before its first wait, so the handle reports it as
  // stopped on return.
  auto handle = image.StartRoutine(KVImage::Flicker(&renderer, kInitial, kInitial, 0.1f, 1.0f));
  EXPECT_FALSE(handle.IsRunning());
  renderer.SetMaterial(std::make_shared<Platform::Material>());  // no "_BaseColor"
  handle = image.StartRoutine(KVImage::Flicker(&renderer, kInitial, kFlash, 0.1f, 1.0f));
  EXPECT_FALSE(handle.IsRunning());
  // The routine must not add the colour property to a material that lacks it.
  EXPECT_FALSE(renderer.GetMaterial().HasColor(Platform::Material::BaseColor));
  handle = image.StartRoutine(KVImage::Flicker(nullptr, kInitial, kFlash, 0.1f, 1.0f));
  EXPECT_FALSE(handle.IsRunning());
}

// Each phase must wait at least one frame even when the period is 0; otherwise the loop would spin
// inside StartRoutine while the clock stands still. Ten frames make 1 s, well past the 0.25 s
// duration, so the colour has settled by then.
TEST_F(FlickerTest, ZeroPeriodFlashesOncePerFrameInsteadOfHanging) {
  image.StartRoutine(KVImage::Flicker(&renderer, kInitial, kFlash, 0.0f, 0.25f));
  EXPECT_EQ(Now(), kFlash);
  engine.RunFrames(10);
  EXPECT_EQ(Now(), kInitial);
}

TEST(KVFaceCamera, TurnsParallelToTheMainCameraFoundBeforeItsFirstFrame) {
  Platform::Engine engine;
  Platform::RegisterPlatformComponents(Platform::GetRegistry(engine));
  RegisterToolsComponents(Platform::GetRegistry(engine));
  // The label is listed before the camera: when it is created, no camera is enabled yet.
  Platform::LoadErrors errors;
  ASSERT_NE(
      Platform::SceneLoader::LoadFromText(engine, R"({"objects": [
      {"name": "label", "position": [5, 0, 0], "components": [{"type": "KVFaceCamera"}]},
      {"name": "camera", "tag": "MainCamera", "position": [0, 0, -10], "rotation": [0, 90, 0],
       "components": [{"type": "Camera"}]}]})",
                                          "scenes/faces.json", Platform::SceneLoadMode::Additive, &errors),
      nullptr)
      << errors.Joined();
  Platform::SceneObject& label = *engine.FindSceneObject("label");
  Platform::SceneObject& cameraObject = *engine.FindSceneObject("camera");
  engine.RunFrame();
  // The camera's 90 degree turn about y points its forward axis along +x, and the label takes that
  // direction. Turning towards the camera's position instead would give the diagonal (-5, 0, -10).
  const Vector3 forward = label.GetTransform().Forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-5f);

  Platform::SceneObject& lonely = engine.CreateSceneObject("lonely");
  cameraObject.SetActive(false);
  lonely.AddComponent<KVFaceCamera>();
  engine.RunFrame();  // no camera before its first frame, and none picked up later
  cameraObject.SetActive(true);
  engine.RunFrame();
  EXPECT_NEAR(lonely.GetTransform().Forward().z, 1.0f, 1e-5f);
}

TEST(KVDebug, RectangleIsFourEdgesTopRightBottomLeftAtZ0) {
  std::vector<std::pair<Vector3, Vector3>> lines;
  KVDebug::SetLineSink([&](Vector3 from, Vector3 to, Color) { lines.emplace_back(from, to); });
  KVDebug::DrawGizmoRectangle({1.0f, 2.0f}, {4.0f, 2.0f}, kFlash);
  // The sink holds a reference to the local list, so it must be removed before the list goes out
  // of scope.
  KVDebug::SetLineSink({});
  // Centre (1, 2) and size (4, 2) give half extents of 2 and 1, so x runs from -1 to 3 and y from
  // 1 to 3. Each edge starts where the one before it ended.
  const std::vector<std::pair<Vector3, Vector3>> expected{
      {{-1, 3, 0}, {3, 3, 0}}, {{3, 3, 0}, {3, 1, 0}}, {{3, 1, 0}, {-1, 1, 0}}, {{-1, 1, 0}, {-1, 3, 0}}};
  EXPECT_EQ(lines, expected);
}

}  // namespace
