// Trigger reports: enter once, stay while inside, exit once, to both sides; nothing is pushed.

#include "PhysicsTestScene.h"

namespace PhysicsTest {
namespace {

using Triggers = PhysicsScene;

TEST_F(Triggers, ABallPassesThroughAZoneWithEnterStayExit) {
  SceneObject& zone = Trigger("Zone", {2, 0, 0}, {1, 1, 1});
  Record(zone);
  PhysicsBody& ball = Ball("Ball", {0, 0, 0}, 0.25f, {5, 0, 0});
  Record(ball.GetSceneObject());

  Steps(40);
  EXPECT_EQ(Count("Zone", "Enter"), 1u);
  EXPECT_EQ(Count("Ball", "Enter"), 1u);
  EXPECT_EQ(Count("Zone", "Exit"), 1u);
  EXPECT_EQ(Count("Ball", "Exit"), 1u);
  // Inside for (1 + 0.5) / 5 s = 0.3 s, 15 steps: the first is the enter.
  EXPECT_NEAR(static_cast<double>(Count("Zone", "StayIn")), 14.0, 1.0);
  EXPECT_EQ(Lines().front(), "Zone Enter Ball");
  EXPECT_NEAR(ball.GetVelocity().x, 5.0f, 1e-4f) << "a trigger pushes nothing";
  EXPECT_GT(ball.GetSceneObject().GetTransform().GetPosition().x, 3.0f);
}

TEST_F(Triggers, StaticTriggersMeetOnlyMovingThings) {
  Record(Trigger("Zone", {0, 0, 0}, {2, 2, 2}));
  Record(Box("Rock", {0, 0, 0}));
  Steps(3);
  EXPECT_TRUE(log.empty());

  // A trigger carried by a kinematic body does meet a static collider.
  SceneObject& sensor = Trigger("Sensor", {5, 0, 0}, {1, 1, 1});
  auto& body = sensor.AddComponent<PhysicsBody>();
  body.SetBodyType(PhysicsBody::BodyType::Kinematic);
  Record(sensor);
  Steps(1);
  body.MovePosition({0.5f, 0, 0});
  Steps(2);
  EXPECT_EQ(Count("Sensor", "Enter"), 2u);  // the rock and the zone
  EXPECT_EQ(Count("Rock", "Enter"), 1u);
  EXPECT_NEAR(sensor.GetTransform().GetPosition().x, 0.5f, 1e-5f) << "the kinematic move is written back";
}

TEST_F(Triggers, ATriggerOnABodyFollowsItAndNamesTheBodysObject) {
  Record(Box("Post", {3, 0, 0}));
  PhysicsBody& ball = Ball("Ball", {0, 0, 0}, 0.25f, {10, 0, 0});
  SceneObject& halo = engine.CreateSceneObject("Halo");
  halo.GetTransform().SetParent(&ball.GetTransform(), false);
  auto& haloShape = halo.AddComponent<SphereShape>();
  haloShape.SetRadius(1.0f);
  haloShape.SetTrigger(true);
  Record(halo);

  Steps(20);
  ASSERT_GE(Count("Post", "Enter"), 1u);
  for (const Report& r : log) {
    if (r.receiver == "Post" && r.hook == "Enter") {
      EXPECT_EQ(r.other, "Ball");
      EXPECT_EQ(r.otherShape, "Halo");
      EXPECT_TRUE(r.otherHasBody);
    }
  }
  EXPECT_EQ(Count("Halo", "Enter"), 1u);
  // The halo never touched the ball's own contacts: the ball bounced off the post itself.
  EXPECT_LT(ball.GetVelocity().x, 0.0f);
}

}  // namespace
}  // namespace PhysicsTest
