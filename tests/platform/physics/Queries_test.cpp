// Ray casts, shape casts and overlaps against layer masks, with and without trigger volumes.

#include "PhysicsTestScene.h"

namespace PhysicsTest {
namespace {

class Queries : public PhysicsScene {
 protected:
  // Along the x axis lie Zone from 1.5 to 2.5, Near from 4.5 to 5.5 and, on layer 2, Far from 9.5
  // to 10.5. The ball hangs 3 above Near, out of the way of casts along the axis.
  Queries() {
    Trigger("Zone", {2, 0, 0}, {1, 1, 1});
    Box("Near", {5, 0, 0});
    Box("Far", {10, 0, 0}, {1, 1, 1}, 2);
    PhysicsBody& ball = Ball("Ball", {5, 3, 0}, 0.5f, {0, 0, 0});
    ball.SetVelocity({});
  }
  static std::string Name(const RaycastHit& hit) {
    // The dash stands for no hit, so the table can expect a miss in the same column as a name.
    return hit.object != nullptr ? hit.object->GetName() : "-";
  }
};

TEST_F(Queries, EachCastFindsTheFirstShapeItsMaskAndTriggerRuleAllow) {
  struct Case {
    const char* what;
    int cast;  // 0 ray, 1 sphere (radius 0.5), 2 box (half 0.5)
    std::uint32_t mask;
    QueryTriggers triggers;
    const char* hit;
    float distance;
  };
  const Case cases[] = {
      {"ray sees the trigger", 0, Layers::AllMask, QueryTriggers::Collide, "Zone", 1.5f},
      {"ray ignores the trigger", 0, Layers::AllMask, QueryTriggers::Ignore, "Near", 4.5f},
      {"ray on layer 2 only", 0, Layers::Bit(2), QueryTriggers::Collide, "Far", 9.5f},
      {"ray on an empty layer", 0, Layers::Bit(7), QueryTriggers::Collide, "-", 0.0f},
      {"sphere cast", 1, Layers::AllMask, QueryTriggers::Ignore, "Near", 4.0f},
      {"sphere cast sees the trigger", 1, Layers::AllMask, QueryTriggers::Collide, "Zone", 1.0f},
      {"box cast", 2, Layers::AllMask, QueryTriggers::Ignore, "Near", 4.0f},
      {"box cast on layer 2", 2, Layers::Bit(2), QueryTriggers::Ignore, "Far", 9.0f},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so a miss cannot show the object of the case before.
    RaycastHit hit;
    bool found = false;
    if (c.cast == 0) found = world.Raycast({0, 0, 0}, {1, 0, 0}, hit, 20.0f, c.mask, c.triggers);
    if (c.cast == 1) found = world.SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit, 20.0f, c.mask, c.triggers);
    if (c.cast == 2) {
      found = world.BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, hit, Quaternion::Identity(), 20.0f,
                            c.mask, c.triggers);
    }
    EXPECT_EQ(Name(hit), c.hit) << c.what;
    EXPECT_EQ(found, std::string(c.hit) != "-") << c.what;
    if (!found) continue;
    // A swept shape touches before its centre arrives: with half a unit of reach, Near's face at
    // 4.5 gives 4.0.
    EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.what;
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f) << c.what;
    // Only a ray from the origin has a hit point as far out as its distance. A swept shape's point
    // lies half a unit further on.
    if (c.cast == 0) {
      EXPECT_NEAR(hit.point.x, c.distance, 1e-3f) << c.what;
    }
  }
}

TEST_F(Queries, RaycastAllReturnsEveryShapeNearestFirstAndStopsAtMaxDistance) {
  std::vector<RaycastHit> hits;
  // The direction is 2 long on purpose: it need not be a unit vector.
  ASSERT_EQ(world.RaycastAll({0, 0, 0}, {2, 0, 0}, 20.0f, hits), 3u);
  EXPECT_EQ(Name(hits[0]), "Zone");
  EXPECT_EQ(Name(hits[1]), "Near");
  EXPECT_EQ(Name(hits[2]), "Far");
  // Near's face at 4.5 is past the limit of 4, and the trigger inside it is ignored, so nothing is
  // left.
  EXPECT_EQ(world.RaycastAll({0, 0, 0}, {1, 0, 0}, 4.0f, hits, Layers::AllMask, QueryTriggers::Ignore), 0u);
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 20.0f)) << "no direction, no hit";
}

TEST_F(Queries, RaysReportTheBodyOfWhatTheyHit) {
  RaycastHit hit;
  // Falling from y = 10 the ray meets the ball's top at 3.5 before it could reach Near below.
  ASSERT_TRUE(world.Raycast({5, 10, 0}, {0, -1, 0}, hit, 20.0f));
  EXPECT_EQ(Name(hit), "Ball");
  ASSERT_NE(hit.body, nullptr);
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST_F(Queries, OverlapsListShapesInIdentityOrder) {
  std::vector<CollisionShape*> found;
  EXPECT_EQ(world.OverlapSphere({5, 0, 0}, 0.1f, found), 1u);
  EXPECT_EQ(found.at(0)->GetName(), "Near");
  // The sphere reaches from 5.3 to 9.7 and touches both boxes, each 2 units from its centre, so
  // distance could not settle their order. The list is replaced by each call and not added to.
  EXPECT_EQ(world.OverlapSphere({7.5f, 0, 0}, 2.2f, found), 2u);
  EXPECT_EQ(found.at(0)->GetName(), "Near");
  EXPECT_EQ(found.at(1)->GetName(), "Far");
  EXPECT_EQ(world.OverlapSphere({7.5f, 0, 0}, 2.2f, found, Layers::Bit(2)), 1u);
  // The small box lies wholly inside Zone, so the overlap counts volumes and not just surfaces.
  EXPECT_EQ(world.OverlapBox({2, 0, 0}, {0.1f, 0.1f, 0.1f}, Quaternion::Identity(), found), 1u);
  EXPECT_EQ(world.OverlapBox({2, 0, 0}, {0.1f, 0.1f, 0.1f}, Quaternion::Identity(), found, Layers::AllMask,
                             QueryTriggers::Ignore),
            0u);
  EXPECT_TRUE(world.CheckSphere({5, 2.6f, 0}, 0.2f));
  // This sphere spans 7 to 8, in the gap between Near and Far.
  EXPECT_FALSE(world.CheckSphere({7.5f, 0, 0}, 0.5f));
}

// No step runs in this test: moves, switching off, resizing and scaling must each show in the very
// next query.
TEST_F(Queries, QueriesSeeObjectsWhereTheyAreNow) {
  SceneObject& near = *engine.FindSceneObject("Near");
  near.GetTransform().SetPosition({3, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit, 20.0f, Layers::AllMask, QueryTriggers::Ignore));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  near.SetActive(false);
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit, 20.0f, Layers::AllMask, QueryTriggers::Ignore));
  EXPECT_EQ(Name(hit), "Far") << "an inactive object is out of the world";
  near.SetActive(true);
  // Three wide around x = 3, the box now starts at 1.5.
  near.GetComponent<BoxShape>()->SetSize({3, 1, 1});
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit, 20.0f, Layers::AllMask, QueryTriggers::Ignore));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  // Scale multiplies the size: 3 * 1.5 = 4.5, half of it is 2.25, and 3 - 2.25 = 0.75.
  near.GetTransform().SetLocalScale({1.5f, 1, 1});
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit, 20.0f, Layers::AllMask, QueryTriggers::Ignore));
  EXPECT_NEAR(hit.distance, 0.75f, 1e-3f) << "the scaled box reaches from 0.75 to 5.25";
}

}  // namespace
}  // namespace PhysicsTest
