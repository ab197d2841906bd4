// Fast balls never pass through boxes: a ball at 1000 units per second stays inside a closed field of
// 1-unit boxes, hits the first box in its path and keeps its speed through every bounce.

#include <cmath>

#include "PhysicsTestScene.h"

namespace PhysicsTest {
namespace {

class Tunnelling : public PhysicsScene {
 protected:
  static constexpr int kHalf = 10;  // the walls are boxes at -10..10
  Tunnelling() {
    for (int i = -kHalf; i <= kHalf; ++i) {
      for (int j = -kHalf; j <= kHalf; ++j) {
        bool wall = std::abs(i) == kHalf || std::abs(j) == kHalf;
        bool block = (i * 7 + j * 3) % 5 == 0 && std::abs(i) < kHalf - 2 && std::abs(j) < kHalf - 2 &&
                     (std::abs(i) > 2 || std::abs(j) > 2);
        if (!wall && !block) continue;
        SceneObject& b = Box("Box " + std::to_string(i) + "," + std::to_string(j), {float(i), float(j), 0});
        if (block) blocks.push_back(&b);
      }
    }
  }
  std::vector<SceneObject*> blocks;
};

TEST_F(Tunnelling, ABallAtAThousandUnitsPerSecondStaysInTheFieldAndHitsTheFirstBox) {
  const float speed = 1000.0f;
  const Vector3 direction = Vector3{1.0f, 0.37f, 0.0f}.Normalized();
  RaycastHit first;
  ASSERT_TRUE(
      world.SphereCast({0, 0, 0}, 0.25f, direction, first, 100.0f, Layers::AllMask, QueryTriggers::Ignore));
  PhysicsBody& ball = Ball("Ball", {0, 0, 0}, 0.25f, direction * speed);
  Record(ball.GetSceneObject());

  std::vector<Report> firstStep;
  for (int step = 0; step < 3000; ++step) {
    world.Step(0.02f);
    if (step == 0) firstStep = log;
    Vector3 p = ball.GetSceneObject().GetTransform().GetPosition();
    ASSERT_LT(std::fabs(p.x), kHalf - 0.5f) << "left the field at step " << step;
    ASSERT_LT(std::fabs(p.y), kHalf - 0.5f) << "left the field at step " << step;
    for (SceneObject* b : blocks) {
      Vector3 d = p - b->GetTransform().GetPosition();
      ASSERT_FALSE(std::fabs(d.x) < 0.5f && std::fabs(d.y) < 0.5f)
          << "inside " << b->GetName() << " at step " << step;
    }
    // The game restores each ball's speed every step; the bounces themselves must not lose it.
    Vector3 v = ball.GetVelocity();
    ASSERT_NEAR(v.Length(), speed, speed * 0.01f) << "speed lost at step " << step;
    EXPECT_EQ(v.z, 0.0f);
    ball.SetVelocity(v.Normalized() * speed);
  }
  // Reports of one step come in identity order, so look for the predicted box among the first
  // step's and check where it was hit.
  ASSERT_FALSE(firstStep.empty());
  const Report* hit = nullptr;
  for (const Report& r : firstStep) {
    if (r.hook == "Begin" && r.other == first.object->GetName()) hit = &r;
  }
  ASSERT_NE(hit, nullptr) << "the first box on the path is hit";
  ASSERT_FALSE(hit->contacts.empty());
  EXPECT_NEAR(hit->contacts[0].point.x, first.point.x, 0.01f);
  EXPECT_NEAR(hit->contacts[0].point.y, first.point.y, 0.01f);
  EXPECT_GT(Count("Ball", "Begin"), 1000u) << "a bounce every step or two";
}

TEST_F(Tunnelling, ABounceWithinAStepKeepsTheAngleAndTheDistanceTravelled) {
  // The bottom row of the field has its face at y = -9.5: the ball meets it 0.75 units on.
  PhysicsBody& ball = Ball("Ball", {0, -8.5f, 0}, 0.25f, Vector3{60, -80, 0});
  world.Step(0.02f);
  Vector3 v = ball.GetVelocity();
  EXPECT_NEAR(v.x, 60.0f, 1e-3f);
  EXPECT_NEAR(v.y, 80.0f, 1e-3f);
  // 2 units of travel in the step: 0.9375 along the path to the wall, the rest back out.
  Vector3 p = ball.GetSceneObject().GetTransform().GetPosition();
  EXPECT_NEAR(p.x, 1.2f, 2e-3f);
  EXPECT_NEAR(p.y, -9.25f + (2.0f - 0.9375f) * 0.8f, 2e-3f);
}

}  // namespace
}  // namespace PhysicsTest

namespace PhysicsTest {
namespace {

using Seams = PhysicsScene;

// The game's pictures are rows of touching blocks: a ball meeting the row near a seam must bounce
// as off one flat surface, slow or fast.
TEST_F(Seams, BouncesOffARowOfTouchingBlocksKeepTheirAngle) {
  for (int i = -20; i <= 20; ++i) Box("Block" + std::to_string(i), {float(i), 0, 0});
  const float expected = std::atan2(0.6f, 0.8f);
  for (float speed : {3.0f, 300.0f}) {
    int off = 0;
    float worst = 0.0f;
    for (int k = 0; k < 200; ++k) {
      // Spread the impact points over several seams, some right on them.
      float x = -4.0f + 0.04f * static_cast<float>(k) + (k % 5 == 0 ? 0.0f : 0.013f);
      PhysicsBody& ball = Ball("Ball", {x, 2.0f, 0}, 0.15f, Vector3{0.6f, -0.8f, 0} * speed);
      for (int s = 0; s < 200 && ball.GetVelocity().y < 0; ++s) world.Step(0.02f);
      Vector3 v = ball.GetVelocity();
      float error = std::fabs(std::atan2(v.x, v.y) - expected) * 57.29578f;
      worst = std::max(worst, error);
      off += error > 1.0f;
      EXPECT_NEAR(v.Length(), speed, speed * 1e-3f);
      engine.Destroy(ball.GetSceneObject());
      engine.FlushDestroyed();
    }
    EXPECT_LE(off, 2) << "at " << speed << " units per second";
    EXPECT_LT(worst, 6.0f) << "at " << speed << " units per second";
  }
}

}  // namespace
}  // namespace PhysicsTest
