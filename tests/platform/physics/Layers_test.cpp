// The layer table and matrix: named layers, and pairs of layers that do not meet.

#include "PhysicsTestScene.h"

namespace PhysicsTest {
namespace {

using LayerMatrix = PhysicsScene;

TEST(LayerTable, NamesMasksAndTheMatrix) {
  EXPECT_EQ(Layers::NameToLayer("Ground"), Layers::GroundLayer);
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  // An unknown name gives -1 and not 0, since 0 is a real layer.
  EXPECT_EQ(Layers::NameToLayer("Nowhere"), -1);
  Layers::SetName(9, "Player");
  // Names that are not found add no bit: Ground and Player give 2 + 512 = 514.
  EXPECT_EQ(Layers::Mask({"Ground", "Player", "Nowhere"}), (1u << 1) | (1u << 9));
  EXPECT_EQ(Layers::Name(9), "Player");
  EXPECT_EQ(Layers::Name(40), "");
  EXPECT_TRUE(Layers::Contains(Layers::Bit(31), 31));

  LogCapture capture;
  // Valid layers end at 31, as a mask has 32 bits. A name past that is logged and does not throw.
  Layers::SetName(32, "Out");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "outside 0..31"));

  std::uint64_t version = Layers::MatrixVersion();
  Layers::SetCollides(3, 9, false);
  EXPECT_FALSE(Layers::Collides(9, 3)) << "the matrix is symmetric";
  // Switching off one pair clears one bit and leaves the other 31 set.
  EXPECT_EQ(Layers::CollisionMask(3), ~(1u << 9));
  // The version grows with a change to the matrix, so a reader can compare numbers to see that its
  // filters are stale.
  EXPECT_GT(Layers::MatrixVersion(), version);
  Layers::ResetToDefaults();
  EXPECT_TRUE(Layers::Collides(3, 9));
  EXPECT_EQ(Layers::Name(9), "");
}

TEST(LayerTable, SettingsFilesNameLayersAndListPairsThatDoNotMeet) {
  LogCapture capture;
  // Bad entries are logged one by one under their path, and the rest still load, so the result is
  // true. A pair may mix names and numbers, as Block with 8 does.
  EXPECT_TRUE(Layers::LoadSettings(R"({"names": {"3": "Ball", "6": "Block", "40": "Far", "x": "Bad"},
                                       "ignore": [["Ball", "Ball"], ["Block", 8], ["Ball", "Nowhere"], 7]})",
                                   "layers.json"));
  EXPECT_EQ(Layers::NameToLayer("Ball"), 3);
  EXPECT_EQ(Layers::NameToLayer("Ground"), Layers::GroundLayer) << "defaults stay unless renamed";
  EXPECT_FALSE(Layers::Collides(3, 3));
  EXPECT_FALSE(Layers::Collides(8, 6));
  EXPECT_TRUE(Layers::Collides(3, 6));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "layers.json: names.40"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "layers.json: names.x"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "layers.json: ignore[2]"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "layers.json: ignore[3]"));

  capture.Clear();
  // Text that does not parse is refused as a whole, and the layers loaded before stay in force.
  EXPECT_FALSE(Layers::LoadSettings("{not json", "broken.json"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "broken.json: not a JSON object"));
  EXPECT_EQ(Layers::NameToLayer("Ball"), 3) << "a broken file changes nothing";
  Layers::ResetToDefaults();
}

TEST_F(LayerMatrix, LayersThatDoNotCollidePassThroughEachOther) {
  Layers::SetCollides(3, 4, false);
  Record(Box("Wall", {2, 0, 0}, {1, 4, 4}, 4));
  PhysicsBody& ghost = Ball("Ghost", {0, 0, 0}, 0.25f, {5, 0, 0}, 3);
  PhysicsBody& ball = Ball("Ball", {0, 3, 0}, 0.25f, {5, 0, 0}, 0);
  Box("Wall2", {2, 3, 0}, {1, 1, 4}, 4);
  // Forty steps of 0.1 carry the ghost 4 units, past the wall's far face at 2.5.
  Steps(40);
  EXPECT_GT(ghost.GetSceneObject().GetTransform().GetPosition().x, 3.0f);
  EXPECT_EQ(Count("Wall", "Begin"), 0u);
  EXPECT_LT(ball.GetVelocity().x, 0.0f) << "the default layer still bounces";
}

TEST_F(LayerMatrix, AMatrixChangeTakesEffectAtTheNextStep) {
  Record(Box("Wall", {2, 0, 0}, {1, 4, 4}, 4));
  PhysicsBody& ball = Ball("Ball", {0, 0, 0}, 0.25f, {5, 0, 0}, 3);
  Steps(2);
  Layers::SetCollides(3, 4, false);
  // The ball was still short of the wall when the pair went off. After 32 steps in all it is at
  // 3.2, beyond it.
  Steps(30);
  EXPECT_GT(ball.GetSceneObject().GetTransform().GetPosition().x, 3.0f);
  Layers::SetCollides(3, 4, true);
  ball.SetVelocity({-5, 0, 0});
  Steps(30);
  // Unblocked it would be back near 0.2. The far face at 2.5 turns it at 2.75 instead, which is
  // the one Begin counted below.
  EXPECT_GT(ball.GetSceneObject().GetTransform().GetPosition().x, 2.5f) << "blocked on its way back";
  EXPECT_EQ(Count("Wall", "Begin"), 1u);
}

TEST_F(LayerMatrix, MovingAnObjectToAnotherLayerRefiltersIt) {
  Layers::SetCollides(3, 4, false);
  SceneObject& wall = Box("Wall", {2, 0, 0}, {1, 4, 4}, 4);
  PhysicsBody& ball = Ball("Ball", {0, 0, 0}, 0.25f, {5, 0, 0}, 3);
  Steps(1);
  // The first step has already filtered this pair out, so the new layer must undo that for the
  // ball to bounce.
  wall.SetLayer(0);
  Steps(30);
  EXPECT_LT(ball.GetVelocity().x, 0.0f);
}

}  // namespace
}  // namespace PhysicsTest
