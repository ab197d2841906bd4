// Fields of many static boxes (a picture's blocks): joining and leaving at once, the pairs they make
// with what moves whichever side arrives last, and queries across the whole field.

#include <cmath>
#include <string>

#include "PhysicsTestScene.h"

namespace PhysicsTest {
namespace {

class StaticFields : public PhysicsScene {
 protected:
  // A w x w field of half-size boxes at whole-number places from the origin, under one parent.
  SceneObject& Field(int w, Vector3 origin = {0, 0, 0}) {
    SceneObject& parent = engine.CreateSceneObject("Field");
    for (int i = 0; i < w; ++i) {
      for (int j = 0; j < w; ++j) {
        SceneObject& o =
            Box("B" + std::to_string(i) + "_" + std::to_string(j),
                origin + Vector3{static_cast<float>(j), static_cast<float>(i), 0}, {0.5f, 0.5f, 0.5f});
        o.GetTransform().SetParent(&parent.GetTransform(), true);
      }
    }
    return parent;
  }
  static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.object->GetName());
    return out;
  }
};

TEST_F(StaticFields, RaysAcrossAFieldMeetEveryBoxOnTheirWayInOrder) {
  Field(40);
  std::vector<RaycastHit> hits;
  struct Case {
    const char* what;
    Vector3 origin, direction;
    float distance;
    std::vector<std::string> first;  // the first hits
    std::size_t count;
  };
  const Case cases[] = {
      {"along a row", {-5, 3, 0}, {1, 0, 0}, 100.0f, {"B3_0", "B3_1", "B3_2"}, 40},
      {"down a column", {7, 100, 0}, {0, -1, 0}, 200.0f, {"B39_7", "B38_7", "B37_7"}, 40},
      {"the diagonal, from far away", {-500, -500, 0}, {1, 1, 0}, 2000.0f, {"B0_0", "B1_1", "B2_2"}, 40},
      {"through the face", {12, 5, -50}, {0, 0, 1}, 1e6f, {"B5_12"}, 1},
      {"from inside the field", {20.5f, 10, 0}, {1, 0, 0}, 100.0f, {"B10_21", "B10_22"}, 19},
      {"between the rows", {-5, 3.5f, 0}, {1, 0, 0}, 100.0f, {}, 0},
      {"stopping short", {-5, 3, 0}, {1, 0, 0}, 9.0f, {"B3_0"}, 5},
  };
  for (const Case& c : cases) {
    world.RaycastAll(c.origin, c.direction, c.distance, hits);
    ASSERT_EQ(hits.size(), c.count) << c.what;
    std::vector<std::string> names = Names(hits);
    names.resize(c.first.size());
    EXPECT_EQ(names, c.first) << c.what;
    RaycastHit hit;
    EXPECT_EQ(world.Raycast(c.origin, c.direction, hit, c.distance), c.count > 0) << c.what;
    if (c.count > 0) {
      EXPECT_EQ(hit.object->GetName(), c.first.front()) << c.what;
    }
  }
}

TEST_F(StaticFields, SweepsAndOverlapsSeeTheFieldAsItIsNow) {
  SceneObject& field = Field(30);
  RaycastHit hit;
  ASSERT_TRUE(world.SphereCast({10, -5, 0}, 0.2f, {0, 1, 0}, hit, 50.0f));
  EXPECT_EQ(hit.object->GetName(), "B0_10");
  EXPECT_NEAR(hit.distance, 4.55f, 0.02f);
  std::vector<CollisionShape*> shapes;
  EXPECT_EQ(world.OverlapBox({5, 5, 0}, {1.4f, 1.4f, 1}, Quaternion::Identity(), shapes), 9u);

  // The lower half leaves: casts go on to the first row still there; the overlap finds nothing.
  for (int i = 0; i < 15; ++i) {
    for (int j = 0; j < 30; ++j) {
      field.GetTransform().GetChild(static_cast<std::size_t>(i * 30 + j)).GetSceneObject().SetActive(false);
    }
  }
  ASSERT_TRUE(world.SphereCast({10, -5, 0}, 0.2f, {0, 1, 0}, hit, 50.0f));
  EXPECT_EQ(hit.object->GetName(), "B15_10");
  EXPECT_EQ(world.OverlapBox({5, 5, 0}, {1.4f, 1.4f, 1}, Quaternion::Identity(), shapes), 0u);

  // A second field far beyond the first is found as well.
  Field(4, {5000, 5000, 0});
  ASSERT_TRUE(world.Raycast({5001, 4990, 0}, {0, 1, 0}, hit, 100.0f));
  EXPECT_EQ(hit.object->GetName(), "B0_1");
  EXPECT_NEAR(hit.point.y, 4999.75f, 1e-2f);
  EXPECT_EQ(world.OverlapSphere({5001.5f, 5001.5f, 0}, 0.8f, shapes), 4u);
  EXPECT_EQ(world.GetWorldObjectCount(), 30u * 15u + 16u);
}

// A small field and one past the few hundred fixed objects the world keeps in a tree.
class StaticFieldSizes : public StaticFields, public ::testing::WithParamInterface<int> {};

TEST_P(StaticFieldSizes, BoxesMeetWhatMovesWhicheverArrivesLast) {
  const int w = GetParam();
  // A resting body and a resting kinematic sensor, both settled before anything arrives near them.
  PhysicsBody& ball = Ball("Ball", {0, 0, -0.5f}, 0.25f, {0, 0, 0});
  Record(ball.GetSceneObject());
  SceneObject& sensor = Trigger("Sensor", {5, 0, -0.5f}, {0.4f, 0.4f, 0.4f});
  sensor.AddComponent<PhysicsBody>().SetBodyType(PhysicsBody::BodyType::Kinematic);
  Record(sensor);
  Steps(5);

  // A field joins in front of them: the block under the ball touches it, the one at the sensor
  // overlaps it.
  Field(w, {0, 0, -0.5f + 0.25f + 0.25f + 0.005f});
  Steps(1);
  EXPECT_EQ(Count("Ball", "Begin"), 1u);
  EXPECT_EQ(Count("Sensor", "Enter"), 0u) << "the sensor stands clear of the field's face";
  sensor.GetTransform().SetPosition({5, 0, 0.1f});
  Steps(1);
  EXPECT_EQ(Count("Sensor", "Enter"), 1u);

  // The block under the ball leaves and comes back while the ball stays.
  SceneObject* under = nullptr;
  for (std::size_t i = 0; i < engine.GetActiveScene()->GetObjectCount(); ++i) {
    SceneObject& o = engine.GetActiveScene()->GetObjectAt(i);
    if (o.GetName() == "B0_0") under = &o;
  }
  ASSERT_NE(under, nullptr);
  under->SetActive(false);
  Steps(1);
  EXPECT_EQ(Count("Ball", "End"), 1u);
  under->SetActive(true);
  Steps(1);
  EXPECT_EQ(Count("Ball", "Begin"), 2u);

  // A ball arrives at the field from the side, too slowly to be swept: its own pair search finds
  // the first block of the row.
  PhysicsBody& runner = Ball("Runner", {-0.6f, 4, 0.005f}, 0.25f, {0.5f, 0, 0});
  Record(runner.GetSceneObject());
  Steps(30);
  ASSERT_GE(Count("Runner", "Begin"), 1u);
  EXPECT_LT(runner.GetVelocity().x, 0.0f) << "it bounced off the field's first column";
}

INSTANTIATE_TEST_SUITE_P(Fields, StaticFieldSizes, ::testing::Values(8, 20),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "Side" + std::to_string(p.param);
                         });

}  // namespace
}  // namespace PhysicsTest
