// The capsule character mover: standing on a floor, sliding along a wall, steps, hits, switching off.

#include "platform/physics/CharacterMover.h"

#include "PhysicsTestScene.h"

namespace PhysicsTest {
namespace {

class Mover : public PhysicsScene {
 protected:
  // The floor's top face lies at y = 0. The hero starts at 1.5 and comes to rest at 1.0, so every
  // test begins with a short fall.
  Mover() {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    SceneObject& o = engine.CreateSceneObject("Hero");
    o.GetTransform().SetPosition({0, 1.5f, 0});
    mover = &o.AddComponent<CharacterMover>();
    mover->OnHit.Add([this](const MoverHit& hit) { hits.push_back(hit); });
  }
  Vector3 Position() const { return mover->GetSceneObject().GetTransform().GetPosition(); }
  // What the character kit does each frame: fall while airborne, hug the ground while grounded.
  void Frames(int count, Vector3 walk) {
    for (int i = 0; i < count; ++i) {
      // Airborne, the fall speed grows by about 0.196 per frame. Grounded, it is held at a small
      // downward speed so that each move still presses on the floor and finds it.
      fall = mover->IsGrounded() ? -0.5f : fall - 9.81f * 0.02f;
      // Cleared each frame, so after Frames returns hits holds only what the last frame touched.
      hits.clear();
      mover->Move((walk + Vector3{0, fall, 0}) * 0.02f);
      world.Step(0.02f);
      // Setting MOVER_TRACE in the environment prints each frame's position, flags and hit count.
      if (getenv("MOVER_TRACE")) {
        Vector3 p = Position();
        printf("%d pos %.3f %.3f %.3f flags %u hits %zu\n", i, p.x, p.y, p.z, mover->GetCollisionFlags(),
               hits.size());
      }
    }
  }
  CharacterMover* mover = nullptr;
  std::vector<MoverHit> hits;
  float fall = 0.0f;
};

TEST_F(Mover, FallsOntoTheFloorAndStaysGrounded) {
  EXPECT_FALSE(mover->IsGrounded());
  Frames(60, {});
  EXPECT_TRUE(mover->IsGrounded());
  EXPECT_NEAR(Position().y, 1.0f, 0.02f) << "the capsule's bottom rests on the floor";
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.back().object->GetName(), "Floor");
  EXPECT_NEAR(hits.back().normal.y, 1.0f, 1e-3f);
  EXPECT_EQ(hits.back().mover, mover);

  Frames(50, {3, 0, 0});
  EXPECT_TRUE(mover->IsGrounded());
  // 50 frames of 0.02 s at speed 3 cover 3 units.
  EXPECT_NEAR(Position().x, 3.0f, 0.05f);
  EXPECT_NEAR(Position().y, 1.0f, 0.02f);
}

TEST_F(Mover, StopsAtAWallAndSlidesAlongIt) {
  Box("Wall", {3, 1, 0}, {1, 4, 20});
  Frames(10, {});
  Frames(100, {4, 0, 0});
  EXPECT_NEAR(Position().x, 2.0f, 0.03f) << "the capsule stops one radius before the wall face at 2.5";
  EXPECT_NE(mover->GetCollisionFlags() & CharacterMover::Sides, 0u);
  bool sawWall = false;
  // The hit normal points away from the wall towards the mover, hence -x.
  for (const MoverHit& h : hits) sawWall |= h.object->GetName() == "Wall" && h.normal.x < -0.99f;
  EXPECT_TRUE(sawWall);

  float z = Position().z;
  Frames(50, {4, 0, 2});
  EXPECT_NEAR(Position().x, 2.0f, 0.03f);
  EXPECT_NEAR(Position().z - z, 2.0f, 0.1f) << "the part of the move along the wall is kept";
  EXPECT_TRUE(mover->IsGrounded());
}

TEST_F(Mover, ClimbsStepsUpToItsStepOffset) {
  Box("Step", {2, 0.1f, 0}, {1, 0.2f, 4});     // 0.2 high: climbed
  Box("Ledge", {-2, 0.25f, 0}, {1, 0.5f, 4});  // 0.5 high: blocks
  Frames(20, {});
  Frames(60, {2, 0, 0});
  // 60 frames at speed 2 cover 2.4, which ends on the step (x from 1.5 to 2.5). Its top at 0.2
  // lifts the resting height from 1.0 to 1.2.
  EXPECT_NEAR(Position().x, 2.4f, 0.03f);
  EXPECT_NEAR(Position().y, 1.2f, 0.03f) << "standing on the step";
  Frames(120, {-2, 0, 0});
  // The ledge's near face is at -1.5, and the radius of 0.5 stops the centre at -1.0. Unblocked,
  // the walk would reach -2.4.
  EXPECT_NEAR(Position().x, -1.0f, 0.03f) << "stopped by the ledge";
  EXPECT_NEAR(Position().y, 1.0f, 0.03f);
}

TEST_F(Mover, WithCollisionsOffItPassesThroughEverything) {
  Box("Wall", {3, 1, 0}, {1, 4, 20});
  Frames(10, {});
  mover->SetDetectCollisions(false);
  EXPECT_EQ(mover->Move({5, 0, 0}), CharacterMover::None);
  EXPECT_NEAR(Position().x, 5.0f, 1e-5f);
  RaycastHit hit;
  // The ray ends at y = 1.1, above the floor but below the capsule's top, so only the capsule can
  // be hit.
  EXPECT_FALSE(world.Raycast({5, 5, 0}, {0, -1, 0}, hit, 3.9f)) << "the capsule left the world";
  mover->SetDetectCollisions(true);
  EXPECT_TRUE(world.Raycast({5, 5, 0}, {0, -1, 0}, hit, 3.9f));
  EXPECT_EQ(hit.shape, mover);
}

TEST_F(Mover, WalksThroughTriggerVolumes) {
  SceneObject& zone = Trigger("Zone", {2, 1, 0}, {1, 2, 1});
  Record(zone);
  Frames(10, {});
  Frames(60, {3, 0, 0});
  EXPECT_EQ(Count("Zone", "Enter"), 1u);
  // The zone ends at x = 2.5. The walk takes the centre to about 3.6, so the capsule's trailing
  // side at 3.1 is clear of it and Exit must have come.
  EXPECT_EQ(Count("Zone", "Exit"), 1u);
  EXPECT_EQ(log.front().other, "Hero");
  EXPECT_GT(Position().x, 3.0f) << "a trigger does not block";
}

}  // namespace
}  // namespace PhysicsTest
