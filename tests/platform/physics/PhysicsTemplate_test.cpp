// Physics components configured from data files: a ball template loads its shape and body fields
// by name and its clones bounce.

#include <filesystem>
#include <fstream>

#include "PhysicsTestScene.h"
#include "platform/PlatformComponents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/scene/Template.h"

namespace PhysicsTest {
namespace {

TEST_F(PhysicsScene, ABallTemplateLoadsItsPhysicsFieldsAndItsClonesBounce) {
  auto root = std::filesystem::temp_directory_path() /
              ("zv_physics_template_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(root / "templates");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // template is loaded.
  std::ofstream(root / "templates" / "Ball.json") << R"({"name": "Ball", "layer": 5, "components": [
      {"type": "SphereShape", "radius": 0.25, "center": [0, 0, 0]},
      {"type": "PhysicsBody", "bodyType": "Dynamic", "useGravity": false, "restitution": 1, "friction": 0,
       "linearFactor": [1, 1, 0], "angularFactor": [0, 0, 0], "mass": 2}]})";
  // The file names its components by type, so the types are registered before the template is
  // requested.
  RegisterPlatformComponents(Platform::GetRegistry(engine));
  Platform::GetAssets(engine).SetRoot(root);
  auto ballTemplate = Platform::GetAssets(engine).GetTemplate("Ball");
  // The files go before the first clone is made, so instantiating must work from the loaded
  // template alone.
  std::filesystem::remove_all(root);
  ASSERT_TRUE(ballTemplate);

  Record(Box("Wall", {3, 0, 0}));
  SceneObject& ball = engine.Instantiate(ballTemplate->GetRoot(), {0, 0, 0}, Quaternion::Identity());
  auto* body = ball.GetComponent<PhysicsBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->GetMass(), 2.0f);
  EXPECT_FALSE(body->UsesGravity());
  EXPECT_EQ(body->GetLinearFactor(), (Vector3{1, 1, 0}));
  EXPECT_FLOAT_EQ(ball.GetComponent<SphereShape>()->GetRadius(), 0.25f);
  body->SetVelocity({10, 0, 3});
  // The template's linearFactor of 0 in z removes the 3 as soon as the velocity is set.
  EXPECT_EQ(body->GetVelocity(), (Vector3{10, 0, 0})) << "depth is locked";
  Steps(30);
  // The wall's face is at 2.5 and the radius 0.25, so the ball travels 2.25 at 0.2 per step and
  // meets it after about 11 of the 30 steps. Restitution 1 sends it back at full speed.
  EXPECT_NEAR(body->GetVelocity().x, -10.0f, 1e-2f);
  EXPECT_EQ(Count("Wall", "Begin"), 1u);
}

}  // namespace
}  // namespace PhysicsTest
