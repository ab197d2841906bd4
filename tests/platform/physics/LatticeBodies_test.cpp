// Lattice bodies: balls on a layer that meets only static boxes are stepped outside Bullet, swept
// against the boxes directly. Everything the game sees must stay as it was in Bullet: where balls
// go, the contact reports, queries, and the switch back to Bullet when something else appears.

#include <cmath>
#include <memory>

#include "PhysicsTestScene.h"
#include "platform/physics/RaycastHit.h"

namespace PhysicsTest {
namespace {

// The steps leave Bullet only while the pair (9, 9) is off, so each lattice test turns it off in
// the layer table before it steps.
constexpr int kBalls = 9;  // a layer that ignores itself, as the game's balls

// A closed field of 1-unit boxes from -half to half, with a few blocks inside, and one ball.
struct Field {
  Engine engine;
  // Bound from engine, so engine must stay declared above it: members are initialised in the order
  // they are declared.
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  std::vector<Report> log;
  std::vector<SceneObject*> blocks;

  // The layer table is static and outlives a scene, so it is reset before the one pair under test
  // is set. With lattice false the balls' layer meets itself, and that alone keeps the ball in
  // Bullet.
  explicit Field(bool lattice, int half = 6) {
    Layers::ResetToDefaults();
    Layers::SetCollides(kBalls, kBalls, !lattice);
    for (int i = -half; i <= half; ++i) {
      for (int j = -half; j <= half; ++j) {
        const bool wall = std::abs(i) == half || std::abs(j) == half;
        // The pattern is fixed, so every run gets the same field. Cell (2, 2) gives 14 + 6 = 20,
        // divisible by 5, and becomes a block. Cell (0, 0) passes the sum too, but the nine middle
        // cells stay free for the ball's start, and so does the ring next to the wall.
        const bool block = (i * 7 + j * 3) % 5 == 0 && std::abs(i) < half - 1 && std::abs(j) < half - 1 &&
                           (std::abs(i) > 1 || std::abs(j) > 1);
        if (!wall && !block) continue;
        SceneObject& b = engine.CreateSceneObject("Box " + std::to_string(i) + "," + std::to_string(j));
        b.GetTransform().SetPosition({float(i), float(j), 0});
        b.AddComponent<BoxShape>();
        // Walls are left out of the list: a test checks them by comparing the position with the
        // inner faces.
        if (block) blocks.push_back(&b);
      }
    }
  }
  ~Field() { Layers::ResetToDefaults(); }

  // The recorder keeps a pointer to this field's log, so the field must stay where it is for as
  // long as it is stepped.
  PhysicsBody& Ball(const std::string& name, Vector3 position, float radius, Vector3 velocity) {
    PhysicsBody& body = MakeBall(engine, name, position, radius, velocity, kBalls);
    auto& r = body.GetSceneObject().AddComponent<Recorder>();
    r.log = &log;
    return body;
  }
  // Contacts and velocities are dropped here. Two runs with equal lines had the same receivers,
  // hooks and partners in the same order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const Report& r : log) out.push_back(r.receiver + " " + r.hook + " " + r.other);
    return out;
  }
};

using LatticeBodies = PhysicsScene;

TEST(LatticeBodiesAgainstBullet, ABallTakesTheSamePathAndHearsTheSameReports) {
  // The same ball in the same field, once in Bullet (its layer meets itself) and once on the lattice.
  struct Run {
    std::vector<std::string> lines;
    std::vector<Vector3> path;
    std::vector<Report> log;
    std::size_t latticeBodies = 0;
  };
  auto run = [](bool lattice) {
    Field field(lattice);
    PhysicsBody& ball = field.Ball("Ball", {0.1f, 0.2f, 0}, 0.25f, Vector3{8.0f, 2.96f, 0});
    Run out;
    for (int step = 0; step < 120; ++step) {
      // 120 steps of 0.02 make 2.4 seconds. At about 8.5 units per second the ball covers some 20
      // units, enough for many bounces in a field 11 units wide inside.
      field.world.Step(0.02f);
      out.path.push_back(ball.GetSceneObject().GetTransform().GetPosition());
    }
    out.latticeBodies = field.world.GetLatticeBodyCount();
    out.lines = field.Lines();
    out.log = field.log;
    return out;
  };
  // The runs go one after the other and never side by side, since both write the same static layer
  // table.
  const Run bullet = run(false), lattice = run(true);
  EXPECT_EQ(bullet.latticeBodies, 0u);
  EXPECT_EQ(lattice.latticeBodies, 1u);
  // Without this floor two empty logs would compare equal and the test would prove nothing.
  ASSERT_GT(bullet.lines.size(), 10u) << "the ball meets several boxes";
  EXPECT_EQ(lattice.lines, bullet.lines);
  for (std::size_t i = 0; i < bullet.path.size(); ++i) {
    // Stops at the first step that differs. Paths that part at one bounce keep drifting, so later
    // steps would only repeat the failure.
    ASSERT_NEAR(lattice.path[i].x, bullet.path[i].x, 2e-3f) << "step " << i;
    ASSERT_NEAR(lattice.path[i].y, bullet.path[i].y, 2e-3f) << "step " << i;
  }
  // The reports carry the same points, normals and velocities.
  for (std::size_t i = 0; i < std::min(bullet.log.size(), lattice.log.size()); ++i) {
    const Report& b = bullet.log[i];
    const Report& l = lattice.log[i];
    // Guards the reads of contacts[0] below: once both sides agree on having contacts, the check
    // on the Bullet report covers the lattice one too.
    ASSERT_EQ(l.contacts.size() > 0, b.contacts.size() > 0) << bullet.lines[i];
    EXPECT_NEAR((l.relativeVelocity - b.relativeVelocity).Length(), 0.0f, 1e-2f) << bullet.lines[i];
    if (b.contacts.empty()) continue;
    EXPECT_NEAR((l.contacts[0].normal - b.contacts[0].normal).Length(), 0.0f, 1e-2f) << bullet.lines[i];
    EXPECT_NEAR((l.contacts[0].point - b.contacts[0].point).Length(), 0.0f, 1e-2f) << bullet.lines[i];
    EXPECT_NEAR(l.contacts[0].separation, b.contacts[0].separation, 2e-3f) << bullet.lines[i];
  }
}

TEST(LatticeBodiesField, AFastBallCrossingManyCellsInOneStepHitsTheFirstBox) {
  Field field(true, 10);
  const Vector3 direction = Vector3{1.0f, 0.37f, 0.0f}.Normalized();
  RaycastHit first;
  // The cast runs before the ball is made, so it cannot find the ball itself. Its hit is the
  // reference for the first bounce.
  ASSERT_TRUE(field.world.SphereCast({0, 0, 0}, 0.25f, direction, first, 100.0f, Layers::AllMask,
                                     QueryTriggers::Ignore));
  const float speed = 1000.0f;  // 20 units, twenty boxes, a step
  // The inner faces are 9.5 units from the centre and one step carries the ball 20, so a single
  // step has to handle several bounces in turn.
  PhysicsBody& ball = field.Ball("Ball", {0, 0, 0}, 0.25f, direction * speed);
  field.world.Step(0.02f);
  ASSERT_EQ(field.world.GetLatticeBodyCount(), 1u);
  bool found = false;
  for (const Report& r : field.log) {
    // One step can log reports for several boxes; only those about the box found by the cast are
    // compared.
    if (r.other != first.object->GetName()) continue;
    found = true;
    ASSERT_FALSE(r.contacts.empty());
    EXPECT_NEAR(r.contacts[0].point.x, first.point.x, 0.01f);
    EXPECT_NEAR(r.contacts[0].point.y, first.point.y, 0.01f);
    // A separation near zero means the ball was stopped at the surface and not reported from
    // inside the box.
    EXPECT_NEAR(r.contacts[0].separation, 0.0f, 1e-3f);
  }
  EXPECT_TRUE(found) << "the first box on the path is hit in the first step";
  for (int step = 0; step < 1000; ++step) {
    field.world.Step(0.02f);
    const Vector3 p = ball.GetSceneObject().GetTransform().GetPosition();
    // The walls are centred at 10 and half a unit thick on each side, so their inner faces lie at
    // 9.5.
    ASSERT_LT(std::fabs(p.x), 9.5f) << "left the field at step " << step;
    ASSERT_LT(std::fabs(p.y), 9.5f) << "left the field at step " << step;
    for (SceneObject* b : field.blocks) {
      const Vector3 d = p - b->GetTransform().GetPosition();
      // Each box reaches 0.5 from its centre, so the ball's centre is inside only when both
      // offsets are below that.
      ASSERT_FALSE(std::fabs(d.x) < 0.5f && std::fabs(d.y) < 0.5f) << "inside " << b->GetName();
    }
    ASSERT_NEAR(ball.GetVelocity().Length(), speed, speed * 0.01f) << "speed lost at step " << step;
    // Restores the speed and keeps the direction. The 1 percent allowed above then applies to one
    // step and does not add up over a thousand.
    ball.SetVelocity(ball.GetVelocity().Normalized() * speed);
  }
}

TEST_F(LatticeBodies, WallsLargerThanTheLatticeCellsBounceBalls) {
  Layers::SetCollides(kBalls, kBalls, false);
  // Seven small blocks stand at y = 2, clear of the ball's path along y = 0, so the scene mixes
  // 0.2 unit boxes with a wall 40 units high.
  for (int i = -3; i <= 3; ++i)
    Box("Block" + std::to_string(i), {0.2f * float(i), 2.0f, 0}, {0.2f, 0.2f, 0.2f});
  SceneObject& wall = Box("Wall", {3.0f, 0, 0}, {0.5f, 40.0f, 2.0f});
  PhysicsBody& ball = Ball("Ball", {0, 0, 0}, 0.125f, {10, 0, 0}, kBalls);
  Record(ball.GetSceneObject());
  // The wall's face is at 3 - 0.25 = 2.75, so the ball turns with its centre at 2.625. It moves
  // 0.2 a step and arrives in the 14th, which leaves time to hear the End.
  Steps(20);
  EXPECT_EQ(world.GetLatticeBodyCount(), 1u);
  EXPECT_LT(ball.GetVelocity().x, -9.99f) << "back from the wall at full speed";
  EXPECT_EQ(Count("Ball", "Begin"), 1u);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].other, wall.GetName());
  ASSERT_FALSE(log[0].contacts.empty());
  // The normal points from the wall towards the ball, against its flight.
  EXPECT_NEAR(log[0].contacts[0].normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(log[0].contacts[0].point.x, 2.75f, 1e-3f);
  EXPECT_EQ(Count("Ball", "End"), 1u) << "the ball left the wall";
}

TEST_F(LatticeBodies, ABlockRemovedBetweenStepsIsPassedThroughAndEnds) {
  Layers::SetCollides(kBalls, kBalls, false);
  SceneObject& near = Box("Near", {2.0f, 0, 0});
  Box("Far", {5.0f, 0, 0});
  PhysicsBody& ball = Ball("Ball", {0, 0, 0}, 0.25f, {5, 0, 0}, kBalls);
  Record(ball.GetSceneObject());
  // A ball resting against the near block hears Stay; the block going away ends the pair.
  ball.SetVelocity({0, 0, 0});
  // The near face is at 1.5 and the radius is 0.25, so at 1.25 the ball just touches. Three steps
  // then give one Begin and two Stays.
  ball.GetSceneObject().GetTransform().SetPosition({1.25f, 0, 0});
  Steps(3);
  EXPECT_EQ(Count("Ball", "Begin"), 1u);
  EXPECT_EQ(Count("Ball", "Stay"), 2u);
  // Cleared so that the End of the removed block has to be the first line that follows.
  log.clear();
  engine.Destroy(near);
  engine.FlushDestroyed();
  ball.SetVelocity({5, 0, 0});
  // Far's face is at 4.5 and the ball turns at 4.25, which is 3 units away or 30 steps of 0.1. The
  // other ten carry it clear, so no pair is left at the end.
  Steps(40);
  EXPECT_EQ(Lines().front(), "Ball End Near");
  EXPECT_EQ(Count("Ball", "Begin"), 1u);
  EXPECT_EQ(log[1].other, "Far") << "the ball goes on through the removed block's place";
  EXPECT_LT(ball.GetVelocity().x, 0.0f);
  EXPECT_EQ(world.GetTouchingPairCount(), 0u);
}

TEST_F(LatticeBodies, QueriesSeeLatticeBallsAsTheySawBulletOnes) {
  Layers::SetCollides(kBalls, kBalls, false);
  Box("Floor", {0, -2, 0}, {10, 1, 10});
  PhysicsBody& ball = Ball("Ball", {3, 0, 0}, 0.5f, {0, 0, 0}, kBalls);
  // No step has run yet: the count, like the queries below, must already be right for a ball just
  // added.
  ASSERT_EQ(world.GetLatticeBodyCount(), 1u);
  EXPECT_EQ(world.GetWorldObjectCount(), 2u) << "the ball still counts as an object of the world";
  const std::uint32_t balls = Layers::Bit(kBalls);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit, 10.0f, balls));
  EXPECT_EQ(hit.body, &ball);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  std::vector<RaycastHit> hits;
  // The ray starts at y = 5. The ball's top at 0.5 gives 4.5, and the floor's top at -1.5 gives a
  // second hit at 6.5.
  EXPECT_EQ(world.RaycastAll({3, 5, 0}, {0, -1, 0}, 10.0f, hits), 2u);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].body, &ball) << "nearest first";
  EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
  ASSERT_TRUE(world.SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit, 10.0f, balls));
  // Two radii of 0.5 touch when the centres are 1 apart, so the cast sphere travels 3 - 1 = 2.
  EXPECT_NEAR(hit.distance, 2.0f, 1e-2f);
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 10.0f, Layers::Bit(0))) << "the mask still filters";
  std::vector<CollisionShape*> shapes;
  EXPECT_EQ(world.OverlapSphere({3.8f, 0, 0}, 0.5f, shapes), 1u);
  // The centres are about 0.45 apart, less than 0.5 + 0.2. In the next check they are 1.0 apart,
  // too far to touch.
  EXPECT_TRUE(world.CheckSphere({2.6f, 0.2f, 0}, 0.2f, balls));
  EXPECT_FALSE(world.CheckSphere({2.0f, 0, 0}, 0.2f, balls));
  // The ball moved by a step is found where it is now.
  ball.SetVelocity({0, 10, 0});
  // At 10 units per second this moves the ball exactly one unit up, out of reach of the first
  // check and onto the second.
  world.Step(0.1f);
  EXPECT_FALSE(world.CheckSphere({3, 0, 0}, 0.1f, balls));
  EXPECT_TRUE(world.CheckSphere({3, 1, 0}, 0.1f, balls));
}

TEST_F(LatticeBodies, ABodyOnALayerBallsMeetSendsThemToBulletAndBack) {
  Layers::SetCollides(kBalls, kBalls, false);
  Box("Floor", {0, -2, 0}, {10, 1, 10});
  PhysicsBody& a = Ball("A", {-1, 0, 0}, 0.25f, {1, 0, 0}, kBalls);
  Ball("B", {1, 0, 0}, 0.25f, {-1, 0, 0}, kBalls);
  Steps(1);
  EXPECT_EQ(world.GetLatticeBodyCount(), 2u);
  // A trigger the balls meet: Bullet reports it, so the balls go back to Bullet.
  SceneObject& gate = Trigger("Gate", {0, 0, 0}, {0.5f, 4, 4});
  Record(gate);
  // One step is enough for the switch. It happens while the gate is still out of the balls' reach,
  // so both Enters come later.
  Steps(1);
  EXPECT_EQ(world.GetLatticeBodyCount(), 0u);
  Steps(30);
  EXPECT_EQ(Count("Gate", "Enter"), 2u);
  // 1 + 1 + 30 steps have run, so A has gone 0.64 units and stands at -0.36. A switch that lost or
  // repeated a step would be off by 0.02.
  EXPECT_NEAR(a.GetSceneObject().GetTransform().GetPosition().x, -1.0f + 32 * 0.02f, 1e-3f)
      << "the ball went on as it was";
  engine.Destroy(gate);
  engine.FlushDestroyed();
  Steps(1);
  EXPECT_EQ(world.GetLatticeBodyCount(), 2u);
  // A dynamic body on the default layer, which the balls meet, does the same; a rotated box too.
  SceneObject& crate = engine.CreateSceneObject("Crate");
  crate.GetTransform().SetPosition({0, 5, 0});
  crate.AddComponent<BoxShape>();
  crate.AddComponent<PhysicsBody>();
  Steps(1);
  EXPECT_EQ(world.GetLatticeBodyCount(), 0u);
  engine.Destroy(crate);
  engine.FlushDestroyed();
  Steps(1);
  EXPECT_EQ(world.GetLatticeBodyCount(), 2u);
  SceneObject& tilted = Box("Tilted", {0, 3, 0});
  tilted.GetTransform().SetRotation(Quaternion::Euler(0, 0, 30));
  Steps(1);
  EXPECT_EQ(world.GetLatticeBodyCount(), 0u);
  // Balls that meet each other are Bullet's.
  tilted.GetTransform().SetRotation(Quaternion::Euler(0, 0, 90));
  Steps(1);
  EXPECT_EQ(world.GetLatticeBodyCount(), 2u) << "a quarter turn keeps a box axis-aligned";
  // Only the matrix changes here, with no object added or moved, and the next step has to notice
  // it.
  Layers::SetCollides(kBalls, kBalls, true);
  Steps(1);
  EXPECT_EQ(world.GetLatticeBodyCount(), 0u);
}

TEST_F(LatticeBodies, BallsRelaunchedFromOnePointMakeNoPairs) {
  Layers::SetCollides(kBalls, kBalls, false);
  Box("Floor", {0, -3, 0}, {20, 1, 2});
  std::vector<PhysicsBody*> balls;
  // If these balls met each other, 200 on one point would make 19900 pairs.
  for (int i = 0; i < 200; ++i)
    balls.push_back(&Ball("Ball" + std::to_string(i), {0, 0, 0}, 0.25f, {0, 0, 0}, kBalls));
  Steps(2);
  EXPECT_EQ(world.GetLatticeBodyCount(), 200u);
  EXPECT_EQ(world.GetTouchingPairCount(), 0u) << "balls on one spot do not meet";
  for (int i = 0; i < 200; ++i)
    balls[i]->SetVelocity({std::cos(0.03f * i) * 5, -std::fabs(std::sin(0.03f * i)) * 5 - 1, 0});
  Steps(30);
  // The floor's top is at -2.5 and the radius is 0.25, so the centre turns at -2.25. The bound
  // allows 0.01 of sinking.
  for (PhysicsBody* b : balls) ASSERT_GT(b->GetSceneObject().GetTransform().GetPosition().y, -2.5f + 0.24f);
}

TEST_F(LatticeBodies, ARestingBallUnderGravitySleepsAndWakes) {
  Layers::SetCollides(kBalls, kBalls, false);
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  PhysicsBody& ball = Ball("Ball", {0, 0.5f, 0}, 0.5f, {0, 0, 0}, kBalls);
  ball.SetUseGravity(true);
  // MakeBall sets full restitution and no gravity. Both are changed, as a ball that loses nothing
  // might not come to rest.
  ball.SetRestitution(0.0f);
  Record(ball.GetSceneObject());
  Steps(200);
  EXPECT_EQ(world.GetLatticeBodyCount(), 1u);
  EXPECT_NEAR(ball.GetSceneObject().GetTransform().GetPosition().y, 0.5f, 0.01f) << "rests on the floor";
  EXPECT_TRUE(ball.IsSleeping());
  EXPECT_EQ(Count("Ball", "Begin"), 1u);
  EXPECT_EQ(Count("Ball", "End"), 0u) << "asleep on the floor it still touches it";
  ball.SetVelocity({0, 3, 0});
  // Setting a velocity wakes the ball at once, before any step runs.
  EXPECT_FALSE(ball.IsSleeping());
  Steps(5);
  // Five steps at 3 units per second lift it by 0.3 at most, less what gravity takes, so 0.7 is a
  // fair bound from 0.5.
  EXPECT_GT(ball.GetSceneObject().GetTransform().GetPosition().y, 0.7f);
  EXPECT_EQ(Count("Ball", "End"), 1u);
}

}  // namespace
}  // namespace PhysicsTest

namespace PhysicsTest {
namespace {

// The game's pictures are rows of touching blocks of 0.2 units: a lattice ball meeting a row near a
// seam bounces as off one flat surface, slow or fast, as it did in Bullet.
TEST_F(LatticeBodies, BouncesOffARowOfTouchingBlocksKeepTheirAngle) {
  Layers::SetCollides(kBalls, kBalls, false);
  for (int i = -40; i <= 40; ++i)
    Box("Block" + std::to_string(i), {0.2f * float(i), 0, 0}, {0.2f, 0.2f, 0.2f});
  // The angle is measured from the y axis, hence x before y in atan2. A clean bounce only flips y,
  // giving about 36.9 degrees.
  const float expected = std::atan2(0.6f, 0.8f);
  for (float speed : {3.0f, 300.0f}) {
    int off = 0;
    float worst = 0.0f;
    for (int k = 0; k < 200; ++k) {
      // Impact points spread over many seams, some right on them.
      float x = -4.0f + 0.01f * static_cast<float>(k) + (k % 5 == 0 ? 0.0f : 0.0033f);
      PhysicsBody& ball = Ball("Ball", {x, 1.0f, 0}, 0.125f, Vector3{0.6f, -0.8f, 0} * speed, kBalls);
      // Ends at the bounce. The cap of 200 steps keeps a ball that missed the row from looping
      // forever.
      for (int s = 0; s < 200 && ball.GetVelocity().y < 0; ++s) world.Step(0.02f);
      ASSERT_EQ(world.GetLatticeBodyCount(), 1u);
      Vector3 v = ball.GetVelocity();
      float error = std::fabs(std::atan2(v.x, v.y) - expected) * 57.29578f;
      worst = std::max(worst, error);
      // Adds one for each ball more than a degree off. Two in 200 may be, and the worst must stay
      // under six degrees.
      off += error > 1.0f;
      EXPECT_NEAR(v.Length(), speed, speed * 1e-3f);
      // Removed before the next launch, so the count of one holds for every ball.
      engine.Destroy(ball.GetSceneObject());
      engine.FlushDestroyed();
    }
    EXPECT_LE(off, 2) << "at " << speed << " units per second";
    EXPECT_LT(worst, 6.0f) << "at " << speed << " units per second";
  }
}

}  // namespace
}  // namespace PhysicsTest

namespace PhysicsTest {
namespace {

// A ball meeting one box on a face, near an edge, on its rounded corner and just missing it: the
// lattice sweep and Bullet's bounce the ball the same way and leave it in the same place.
TEST(LatticeBodiesAgainstBullet, FacesEdgesAndCornersBounceAsInBullet) {
  struct Case {
    const char* name;
    Vector3 start, velocity;
  };
  // The box reaches 0.5 and the ball's radius is 0.25. At y = 0.6 the ball passes the face but
  // touches the corner, and at 0.76 it clears the 0.75 limit and flies on.
  const Case cases[] = {
      {"face", {-2.0f, 0.1f, 0}, {30, 0, 0}},
      {"face near the edge", {-2.0f, 0.49f, 0}, {30, 0, 0}},
      {"corner", {-2.0f, -2.0f, 0}, {30, 30, 0}},
      {"corner off the diagonal", {-2.0f, -1.8f, 0}, {30, 30, 0}},
      {"rounded corner, glancing", {-2.0f, 0.6f, 0}, {30, 0, 0}},
      {"just past the corner", {-2.0f, 0.76f, 0}, {30, 0, 0}},
      {"slow, onto the face", {-0.8f, 0.0f, 0}, {2, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    Vector3 end[2], velocity[2];
    for (int lattice = 0; lattice < 2; ++lattice) {
      Engine engine;
      PhysicsWorld& world = PhysicsWorld::Of(engine);
      Layers::ResetToDefaults();
      // Pass 0 leaves the layer meeting itself and runs in Bullet, pass 1 runs on the lattice. The
      // same number indexes the results and is the expected body count.
      Layers::SetCollides(kBalls, kBalls, lattice == 0);
      SceneObject& box = engine.CreateSceneObject("Box");
      box.AddComponent<BoxShape>();
      PhysicsBody& body = MakeBall(engine, "Ball", c.start, 0.25f, c.velocity, kBalls);
      SceneObject& o = body.GetSceneObject();
      for (int s = 0; s < 10; ++s) world.Step(0.02f);
      EXPECT_EQ(world.GetLatticeBodyCount(), static_cast<std::size_t>(lattice)) << c.name;
      end[lattice] = o.GetTransform().GetPosition();
      velocity[lattice] = body.GetVelocity();
    }
    Layers::ResetToDefaults();
    // The tolerance grows with the launch speed: 1.5 for a ball sent at 30.
    EXPECT_NEAR((velocity[1] - velocity[0]).Length(), 0.0f, 0.05f * c.velocity.Length()) << c.name;
    EXPECT_NEAR((end[1] - end[0]).Length(), 0.0f, 0.02f) << c.name;
  }
}

}  // namespace
}  // namespace PhysicsTest

namespace PhysicsTest {
namespace {

// A ball far outside the boxes' grid (flung away, or placed there) is stepped and queried as any.
TEST_F(LatticeBodies, ABallFarOutsideTheGridMovesAndIsFound) {
  Layers::SetCollides(kBalls, kBalls, false);
  for (int i = 0; i < 10; ++i) Box("Block" + std::to_string(i), {0.2f * float(i), 0, 0}, {0.2f, 0.2f, 0.2f});
  // Divided by a block's 0.2, this position gives 1.5e10, beyond a 32-bit integer, so a plain cell
  // number would overflow.
  PhysicsBody& ball = Ball("Ball", {3e9f, -3e9f, 0}, 0.25f, {0, 0, 0}, kBalls);
  Steps(2);
  ASSERT_EQ(world.GetLatticeBodyCount(), 1u);
  EXPECT_TRUE(world.CheckSphere({3e9f, -3e9f, 0}, 1.0f, Layers::Bit(kBalls)));
  // Straight above the seam between the blocks at 0.8 and 1.0. From y = 2 the ball drops 1.65
  // units to contact, which takes nine of the 20 steps.
  ball.GetSceneObject().GetTransform().SetPosition({0.9f, 2, 0});
  ball.SetVelocity({0, -10, 0});
  Steps(20);
  EXPECT_GT(ball.GetVelocity().y, 9.99f) << "back in the grid, it bounces off the row";
}

}  // namespace
}  // namespace PhysicsTest
