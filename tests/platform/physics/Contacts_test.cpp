// Contact reports: begin once, stay while touching, end once; both objects; who counts as touched.

#include "PhysicsTestScene.h"

namespace PhysicsTest {
namespace {

using Contacts = PhysicsScene;

// The crate is placed with its underside exactly on the floor's top, so contact begins in the
// first step and the other four steps each report a stay to both objects.
TEST_F(Contacts, BeginOnceThenStayThenEndOnBothObjects) {
  SceneObject& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Record(floor);
  SceneObject& crate = engine.CreateSceneObject("Crate");
  crate.GetTransform().SetPosition({0, 0.5f, 0});
  crate.AddComponent<BoxShape>();
  crate.AddComponent<PhysicsBody>();
  Record(crate);

  Steps(5);
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(Count("Floor", "Begin"), 1u);
  EXPECT_EQ(Count("Crate", "Begin"), 1u);
  EXPECT_EQ(Count("Floor", "Stay"), 4u);
  EXPECT_EQ(Count("Crate", "Stay"), 4u);
  // The floor (created first) hears of the pair first.
  EXPECT_EQ(Lines()[0], "Floor Begin Crate");
  EXPECT_EQ(Lines()[1], "Crate Begin Floor");

  // The second entry is the crate's own Begin. Its flag describes the other side, the floor, which
  // has no body; the floor's entry has the flag set because the crate does.
  const Report& onCrate = log[1];
  EXPECT_FALSE(onCrate.otherHasBody);
  ASSERT_FALSE(onCrate.contacts.empty());
  for (const ContactPoint& p : onCrate.contacts) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "the crate is pushed up, away from the floor";
    EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
    EXPECT_LE(p.separation, world.GetContactOffset());
    EXPECT_EQ(p.thisShape, crate.GetComponent<CollisionShape>());
    EXPECT_EQ(p.otherShape, floor.GetComponent<CollisionShape>());
  }
  EXPECT_TRUE(log[0].otherHasBody);
  // Normals point towards the object that gets the report, so the floor sees the same contact with
  // the sign turned round.
  EXPECT_NEAR(log[0].contacts.at(0).normal.y, -1.0f, 1e-3f);

  log.clear();
  // From y 5 the crate cannot fall back to the floor within three steps, so the log holds the two
  // End lines and no new Begin.
  crate.GetTransform().SetPosition({0, 5, 0});
  Steps(3);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Floor End Crate", "Crate End Floor"}));
}

TEST_F(Contacts, TheTouchedObjectIsTheBodysObjectForAShapeOnAChild) {
  SceneObject& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Record(floor);
  SceneObject& cart = engine.CreateSceneObject("Cart");
  cart.GetTransform().SetPosition({0, 1, 0});
  auto& body = cart.AddComponent<PhysicsBody>();
  SceneObject& wheel = engine.CreateSceneObject("Wheel");
  wheel.GetTransform().SetParent(&cart.GetTransform(), false);
  // The cart is at y 1, so the wheel's centre lies at 0.5. The cart has no shape of its own: the
  // wheel's shape makes its contact.
  wheel.GetTransform().SetLocalPosition({0, -0.5f, 0});
  auto& wheelShape = wheel.AddComponent<SphereShape>();
  Record(cart);
  Record(wheel);

  Steps(2);
  EXPECT_EQ(wheelShape.GetAttachedBody(), &body);
  EXPECT_EQ(&wheelShape.GetContactObject(), &cart);
  auto lines = Lines();
  ASSERT_GE(lines.size(), 3u);
  // The floor is touched by the cart (the body's object) through the wheel's shape; the report goes
  // to the cart and to the wheel's own object.
  EXPECT_EQ(lines[0], "Floor Begin Cart");
  EXPECT_EQ(log[0].otherShape, "Wheel");
  EXPECT_EQ(lines[1], "Cart Begin Floor");
  EXPECT_EQ(lines[2], "Wheel Begin Floor");
}

TEST_F(Contacts, ABallHittingAWallReportsItsApproachAndBouncesBack) {
  SceneObject& wall = Box("Wall", {3, 0, 0});
  Record(wall);
  PhysicsBody& ball = Ball("Ball", {0, 0, 0}, 0.25f, {10, 0, 0});
  Record(ball.GetSceneObject());

  Steps(20);
  ASSERT_GE(Count("Ball", "Begin"), 1u);
  // Points into the log, which stays valid because nothing steps the world or clears the log after
  // the search. With several Begin entries the last one is kept.
  const Report* begin = nullptr;
  for (const Report& r : log) {
    if (r.receiver == "Ball" && r.hook == "Begin") begin = &r;
  }
  ASSERT_NE(begin, nullptr);
  EXPECT_EQ(begin->other, "Wall");
  // The report keeps the velocity from before the bounce, +10, although the ball is already moving
  // at -10 when this is read.
  EXPECT_NEAR(begin->relativeVelocity.x, 10.0f, 1e-3f);
  ASSERT_FALSE(begin->contacts.empty());
  EXPECT_NEAR(begin->contacts[0].normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(ball.GetVelocity().x, -10.0f, 1e-2f) << "restitution 1 against a static wall loses nothing";
  // The wall's near face is at 2.5 and the radius is 0.25, so a centre below 2.25 means the ball
  // is clear of the wall.
  EXPECT_LT(ball.GetSceneObject().GetTransform().GetPosition().x, 2.25f);
  EXPECT_EQ(Count("Ball", "End"), 1u);
}

TEST_F(Contacts, SimultaneousContactsAreReportedInIdentityOrder) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  std::vector<SceneObject*> crates;
  // Created right to left, so identity order and position order disagree.
  for (int i = 3; i >= 0; --i) {
    SceneObject& c = engine.CreateSceneObject("Crate" + std::to_string(i));
    c.GetTransform().SetPosition({i * 3.0f, 0.5f, 0});
    c.AddComponent<BoxShape>();
    c.AddComponent<PhysicsBody>();
    Record(c);
    crates.push_back(&c);
  }
  Steps(1);
  // The floor is not recorded, so its side of each pair is absent and the lines show the order
  // among the crates alone.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Crate3 Begin Floor", "Crate2 Begin Floor",
                                               "Crate1 Begin Floor", "Crate0 Begin Floor"}));
}

TEST_F(Contacts, StaticAndKinematicShapesAloneReportNoContacts) {
  SceneObject& a = Box("A", {0, 0, 0});
  SceneObject& b = Box("B", {0.5f, 0, 0});
  Record(a);
  Record(b);
  // The lift overlaps both boxes, and the boxes overlap each other, so static-static and
  // static-kinematic pairs are both present and neither may report.
  SceneObject& mover = Box("Lift", {0, 0.5f, 0});
  mover.AddComponent<PhysicsBody>().SetBodyType(PhysicsBody::BodyType::Kinematic);
  Record(mover);
  Steps(3);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace PhysicsTest
