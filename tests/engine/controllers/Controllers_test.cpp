// The three movers' shared velocity arithmetic, their gravity steps and ground tests, the capsule's
// contact counting, and the controller state record.

#include <cmath>

#include "engine/characters/CharacterScene.h"
#include "platform/debug/Debug.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"

namespace CharacterTests {
namespace {

using Korvane::Engine::ControllerStates;

// Compares each axis separately, so a failure shows which one is off. The reported line is the one
// in this helper, which is why the looping tests add a SCOPED_TRACE.
void ExpectVector(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(ControllerStatesRecord, FormatsResetsAndDerivesItsFlags) {
  ControllerStates states;
  EXPECT_EQ(states.ToString(),
            "(controller: collidingRight:False collidingLeft:False collidingAbove:False collidingBelow:False "
            "lateralSlopeAngle:0 belowSlopeAngle:0 isGrounded: False");
  // A new record differs from a reset one: distances start at 0 and IsFalling at false, while
  // Reset sets them to -1 and true.
  EXPECT_EQ(states.DistanceToLeftCollider, 0.0f);
  EXPECT_FALSE(states.IsFalling);

  states.IsCollidingBelow = true;
  states.IsCollidingRight = true;
  states.BelowSlopeAngle = 12.5f;
  states.OnAMovingPlatform = true;
  // Reset clears the side contact but keeps the contact below, the slope angle of 12.5 and the
  // moving platform flag. IsFalling becomes true even though the record still counts as grounded,
  // so the two flags are not opposites right after a reset.
  states.Reset();
  EXPECT_EQ(states.DistanceToLeftCollider, -1.0f);
  EXPECT_EQ(states.DistanceToRightCollider, -1.0f);
  EXPECT_TRUE(states.IsFalling);
  EXPECT_FALSE(states.IsCollidingRight);
  EXPECT_TRUE(states.IsGrounded()) << "grounding survives the per-frame reset";
  EXPECT_TRUE(states.HasCollisions());
  EXPECT_TRUE(states.OnAMovingPlatform);
  EXPECT_EQ(states.ToString(),
            "(controller: collidingRight:False collidingLeft:False collidingAbove:False collidingBelow:True "
            "lateralSlopeAngle:0 belowSlopeAngle:12.5 isGrounded: True");

  ControllerStates above;
  above.IsCollidingAbove = true;
  // A contact above counts as a collision but not as ground; grounding follows the contact below.
  EXPECT_TRUE(above.HasCollisions());
  EXPECT_FALSE(above.IsGrounded());
}

class Movers : public CharacterScene {
 protected:
  // A bare mover of the given kind (no character), at position.
  Korvane::Engine::detail::GravityMover& Mover(Kind kind, Vector3 position) {
    SceneObject& o = engine.CreateSceneObject(Name(kind));
    o.SetLayer(LayerManager::PlayerLayer);
    o.GetTransform().SetPosition(position);
    switch (kind) {
      case Kind::Capsule:
        o.AddComponent<CharacterMover>();
        return o.AddComponent<KVCharacterController>();
      case Kind::Kinematic:
        o.AddComponent<CapsuleShape>();
        o.AddComponent<PhysicsBody>().SetBodyType(PhysicsBody::BodyType::Kinematic);
        return o.AddComponent<KVKinematicRBController>();
      case Kind::Dynamic: {
        auto& shape = o.AddComponent<CapsuleShape>();
        // With no angular freedom the capsule cannot tip over, so its bottom stays straight below
        // its centre.
        o.AddComponent<PhysicsBody>().SetAngularFactor({0, 0, 0});
        auto& controller = o.AddComponent<KVRigidBodyController>();
        // The ground ray gets its end from this collider, so it is set before any ground check.
        controller._collider = &shape;
        controller.GroundLayerMask = Layers::Bit(Layers::GroundLayer);
        return controller;
      }
    }
    // The switch covers each Kind; this line keeps a value outside the enum from running off the
    // end of a function that must return a reference.
    throw std::logic_error("kind");
  }
};

TEST_F(Movers, ShareTheVelocityArithmeticAlongAndAcrossGravity) {
  struct Case {
    const char* what;
    // Vertical means against gravity, whatever axis that is: with gravity (0, 0, -20), adding 2
    // gives z = +2, and the strength of 20 plays no part. With zero gravity there is no such
    // direction, so the velocity stays as it was.
    Vector3 gravity, velocity;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*op)(Controller&);
    Vector3 expected;
  } cases[] = {
      {"set vertical",
       {0, -9.81f, 0},
       {1, -3, 2},
       [](Controller& c) { c.SetVerticalVelocity(5); },
       {1, 5, 2}},
      {"set vertical without gravity",
       {0, 0, 0},
       {1, -3, 2},
       [](Controller& c) { c.SetVerticalVelocity(5); },
       {1, -3, 2}},
      {"add vertical, gravity along -z",
       {0, 0, -20},
       {0, 0, 0},
       [](Controller& c) { c.AddVerticalVelocity(2); },
       {0, 0, 2}},
      {"set horizontal replaces all three",
       {0, -9.81f, 0},
       {0, -5, 0},
       [](Controller& c) {
         // Despite the name, y is replaced as well: the falling speed of -5 becomes 2.
         c.SetHorizontalVelocity({1, 2, 3});
       },
       {1, 2, 3}},
      {"add horizontal adds all three",
       {0, -9.81f, 0},
       {1, -5, 0},
       [](Controller& c) {
         // The y part is added too: -5 + 2 = -3.
         c.AddHorizontalVelocity({1, 2, 3});
       },
       {2, -3, 3}},
  };
  for (Kind kind : {Kind::Capsule, Kind::Kinematic, Kind::Dynamic}) {
    auto& mover = Mover(kind, {0, 5, 0});
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(Name(kind)) + ": " + c.what);
      // Gravity and velocity are set afresh for each case, and no frame runs in between, so one
      // mover can serve the whole table and nothing but the operation changes its velocity.
      mover.SetGravity(c.gravity);
      mover.SetVelocity(c.velocity);
      c.op(mover);
      ExpectVector(mover.Velocity(), c.expected);
      EXPECT_EQ(mover.GetGravity(), c.gravity);
    }
  }
}

TEST_F(Movers, AirborneForOneFrameGainGravityTimesFrameTimeBeforeMoving) {
  for (Kind kind : {Kind::Capsule, Kind::Kinematic, Kind::Dynamic}) {
    SCOPED_TRACE(Name(kind));
    // The kinds become x = 0, 3 and 6, so the movers from earlier rounds, still falling in the
    // same scene, do not touch the new one.
    auto& mover = Mover(kind, {static_cast<float>(kind) * 3.0f, 20, 0});
    mover.SetVelocity({2, 0, 0});
    Frames(1);
    // One step of gravity is -9.81 * 0.02 = -0.1962; the sideways speed of 2 is kept.
    ExpectVector(mover.Velocity(), {2, -0.1962f, 0});
    EXPECT_FALSE(mover.IsGrounded());
    EXPECT_FALSE(mover.ControllerState.IsCollidingBelow);
  }
}

TEST_F(Movers, CapsuleOnTheGroundGetsOneSmallPushDownThenKeepsItsSpeed) {
  auto& mover = Mover(Kind::Capsule, {0, 1.05f, 0});
  // The capsule starts 0.05 above its resting height, so a few frames are enough. The limit keeps
  // a mover that never lands from looping forever.
  for (int i = 0; i < 20 && !mover.IsGrounded(); ++i) Frames(1);
  ASSERT_TRUE(mover.IsGrounded());
  mover.SetVelocity({0, 0, 0});
  Frames(1);
  ExpectVector(mover.Velocity(), {0, -0.981f, 0});
  Frames(1);
  // The value is the same as one frame earlier. If the push added up, it would be -1.962 by now
  // and would keep growing while the capsule stands still.
  ExpectVector(mover.Velocity(), {0, -0.981f, 0});
  EXPECT_TRUE(mover.ControllerState.IsGrounded());
}

TEST_F(Movers, CapsuleCountsEachTouchedObjectOncePerFrameAndSumsOnlySurfaceLayers) {
  // The cast is valid because Mover creates a KVCharacterController for this kind.
  auto& mover = static_cast<KVCharacterController&>(Mover(Kind::Capsule, {0, 5, 0}));
  mover.SurfaceLayers = Layers::Bit(Layers::GroundLayer);
  SceneObject& crate = engine.CreateSceneObject("Crate");  // on the default layer, not a surface
  // The hits are built by hand and passed straight to the mover, so the test needs no real
  // contact. The capsule hangs at height 5, where the frame run later adds none of its own.
  MoverHit onFloor{mover.CapsuleMover(), floor->GetComponent<BoxShape>(), floor, {}, {0, 1, 0}, {}, 0};
  MoverHit onCrate{mover.CapsuleMover(), nullptr, &crate, {}, {1, 0, 0}, {}, 0};

  mover.OnCapsuleHit(onFloor);
  mover.OnCapsuleHit(onFloor);
  mover.OnCapsuleHit(onCrate);
  EXPECT_EQ(mover.SurfaceContactCount, 1);
  // The sum holds the floor's normal once. Counting the repeated hit would give (0, 2, 0), and
  // letting the crate in would add 1 to x.
  EXPECT_EQ(mover.SurfaceContact, Vector3(0, 1, 0));
  EXPECT_EQ(mover.ContactList().size(), 2u) << "the crate is listed though it is not a surface";

  Frames(1);  // the frame's move clears the sums, the next frame's start the list
  EXPECT_EQ(mover.SurfaceContactCount, 0);
  EXPECT_EQ(mover.SurfaceContact, Vector3(0, 0, 0));
}

TEST_F(Movers, KinematicGroundRayReachesItsLengthBelowTheObject) {
  struct Case {
    float height;  // above the floor's top
    bool grounded;
  } cases[] = {{0.5f, true}, {1.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    SceneObject& o = engine.CreateSceneObject("Probe");
    o.GetTransform().SetPosition({20, c.height, 20});
    o.AddComponent<BoxShape>().SetSize({0.2f, 0.2f, 0.2f});
    o.AddComponent<PhysicsBody>().SetBodyType(PhysicsBody::BodyType::Kinematic);
    auto& mover = o.AddComponent<KVKinematicRBController>();
    mover.SetGravity({0, 0, 0});
    // The check casts its ray when called, so no frame is needed. The two heights bracket the
    // mover's own ray length: it reaches 0.5 below the centre but not 1.5.
    EXPECT_EQ(mover.CheckGroundBelow(), c.grounded);
  }
}

TEST_F(Movers, KinematicMoverStandsOnTheLayersOfItsGroundMask) {
  // A ledge on the kit's Platforms layer, far from the floor; a mask naming no layer means "Ground".
  SceneObject& ledge = engine.CreateSceneObject("Ledge");
  ledge.SetLayer(LayerManager::PlatformsLayer);
  // The ledge is 1 thick, so its top is at y = 10 and a probe at 10.5 is 0.5 above it, the same
  // distance as the probes at 0.5 above the floor. The floor extends under the ledge too, but far
  // beyond the ray's reach.
  ledge.GetTransform().SetPosition({-20, 9.5f, -20});
  ledge.AddComponent<BoxShape>().SetSize({4, 1, 4});
  struct Case {
    Vector3 at;
    // The first two cases change just the mask over the ledge, the last two just the mask over the
    // floor, so a wrong result points at the mask and not at the distance.
    std::uint32_t mask;
    bool grounded;
  } cases[] = {{{-20, 10.5f, -20}, LayerManager::PlatformsLayerMask, true},
               {{-20, 10.5f, -20}, Layers::Bit(Layers::GroundLayer), false},
               {{20, 0.5f, 20}, LayerManager::PlatformsLayerMask, false},
               {{20, 0.5f, 20}, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.y << " " << c.mask);
    SceneObject& o = engine.CreateSceneObject("Probe");
    o.GetTransform().SetPosition(c.at);
    o.AddComponent<BoxShape>().SetSize({0.2f, 0.2f, 0.2f});
    o.AddComponent<PhysicsBody>().SetBodyType(PhysicsBody::BodyType::Kinematic);
    auto& mover = o.AddComponent<KVKinematicRBController>();
    mover.GroundLayerMask = c.mask;
    EXPECT_EQ(mover.CheckGroundBelow(), c.grounded);
    engine.Destroy(o);
    engine.RunFrame();
  }
}

TEST_F(Movers, KinematicMoverAsksItsBodyToMoveByVelocityTimesFrameTime) {
  auto& mover = static_cast<KVKinematicRBController&>(Mover(Kind::Kinematic, {10, 2, 0}));
  mover.SetGravity({0, 0, 0});
  mover.SetVelocity({1, 0, 0});
  // A frame of 0.1 seconds at speed 1 moves the body from 10 to 10.1. It is longer than the
  // physics step, so a move scaled by the step's 0.02 would end at 10.02 and fail.
  engine.RunFrame(0.1f);
  ExpectVector(mover.Body()->GetPosition(), {10.1f, 2, 0});
}

TEST_F(Movers, DynamicMoverOnTheGroundKeepsATenthOfItsDownwardSpeedEachFrame) {
  auto& mover = Mover(Kind::Dynamic, {0, 1.0f, 0});  // capsule bottom on the floor
  static_cast<KVRigidBodyController&>(mover).Body()->SetLinearFactor({1, 0, 1});  // held at that height
  struct Step {
    // Downward speed shrinks to a tenth: -10 becomes -1, then -0.1, while x stays 3. The last step
    // rises at 2 and must be left alone, or a jump would be damped as it leaves the ground.
    Vector3 before, after;
  } steps[] = {{{3, -10, 0}, {3, -1, 0}}, {{3, -1, 0}, {3, -0.1f, 0}}, {{0, 2, 0}, {0, 2, 0}}};
  for (const Step& s : steps) {
    mover.SetVelocity(s.before);
    Frames(1);
    EXPECT_TRUE(mover.IsGrounded());
    ExpectVector(mover.Velocity(), s.after);
  }
}

TEST_F(Movers, DynamicGroundRayEndsAtTheBottomOfItsColliderAndIsDrawnInBlueForOneFrame) {
  auto& mover = static_cast<KVRigidBodyController&>(Mover(Kind::Dynamic, {0, 1.01f, 0}));
  Frames(1);
  // The frame above may have drawn rays of its own. After clearing, the two checks below account
  // for exactly two lines.
  Debug::ClearLines();
  // Put back in place because the frame has moved the falling body.
  mover.GetSceneObject().GetTransform().SetPosition({0, 1.01f, 0});
  EXPECT_FALSE(mover.CheckGroundBelow()) << "hovering 0.01 above the floor is airborne";
  mover.GetSceneObject().GetTransform().SetPosition({0, 0.99f, 0});
  EXPECT_TRUE(mover.CheckGroundBelow());

  auto lines = Debug::Lines();
  ASSERT_EQ(lines.size(), 2u);
  ExpectVector(lines[1].from, {0, 0.99f, 0});
  // The capsule reaches 1 below its centre, so at 0.99 its bottom is at -0.01, and the ray goes
  // GroundSkin further. The skin must stay under 0.01, or the hovering case above would count as
  // grounded.
  ExpectVector(lines[1].to, {0, -0.01f - KVRigidBodyController::GroundSkin, 0});
  EXPECT_EQ(lines[1].color, Color(0, 0, 1, 1));
  EXPECT_NEAR(lines[1].expiresAt - Time::GameTime(), kFrame, 1e-6);
}

TEST_F(Movers, RotationTurnsTowardsHorizontalVelocityAndNeverFromAZeroVector) {
  auto& mover = Mover(Kind::Capsule, {0, 5, 0});
  Transform& t = mover.GetTransform();
  const Quaternion start = Quaternion::Euler(0, 30, 0);

  t.SetRotation(start);
  mover.SetVelocity({0, -4, 0});  // falling straight down: no direction to face
  engine.RunFrame(kFrame);
  mover.RotateTowardsVelocity();
  EXPECT_LT(Quaternion::Angle(t.GetRotation(), start), 1e-3f);

  t.SetRotation(start);
  mover.SetVelocity({1, 0, 0});
  Time::SetTimeScale(0.0f);  // frame time 0: no turn
  engine.RunFrame(kFrame);
  mover.RotateTowardsVelocity();
  // The time scale is shared, static state, so it is set back to 1 at once; otherwise the turn
  // below would get no frame time either.
  Time::SetTimeScale(1.0f);
  EXPECT_LT(Quaternion::Angle(t.GetRotation(), start), 1e-3f);

  // The share of the turn made in a frame is this factor times the frame time: 50 * 0.02 = 1, the
  // full turn. Velocity along +x corresponds to a yaw of 90 degrees.
  mover.RotationLerpFactor = 1.0f / kFrame;  // the whole way in one frame
  engine.RunFrame(kFrame);
  mover.SetVelocity({1, 0, 0});
  mover.RotateTowardsVelocity();
  EXPECT_LT(Quaternion::Angle(t.GetRotation(), Quaternion::Euler(0, 90, 0)), 0.1f);
}

TEST_F(Movers, MissingBodyOrCapsuleIsLoggedOnceByNameAndNothingMoves) {
  LogCapture log;
  struct Case {
    const char* name;
    Controller* controller;
  };
  SceneObject& a = engine.CreateSceneObject("NoCapsule");
  SceneObject& b = engine.CreateSceneObject("NoKinematicBody");
  SceneObject& c = engine.CreateSceneObject("NoDynamicBody");
  Case cases[] = {{"NoCapsule", &a.AddComponent<KVCharacterController>()},
                  {"NoKinematicBody", &b.AddComponent<KVKinematicRBController>()},
                  {"NoDynamicBody", &c.AddComponent<KVRigidBodyController>()}};
  Frames(3);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Called before the log is counted, so a second message from switching off collisions on an
    // absent part would break the count of one.
    k.controller->CollisionsOff();
    std::size_t mentions = 0;
    for (const auto& e : log.Entries()) mentions += e.message.find(k.name) != std::string::npos;
    EXPECT_EQ(mentions, 1u);
    // The velocity stays zero as well: if gravity were still added up, three frames would leave
    // about -0.59 on y.
    EXPECT_EQ(k.controller->Velocity(), Vector3(0, 0, 0));
    EXPECT_EQ(k.controller->GetTransform().GetPosition(), Vector3(0, 0, 0));
  }
}

}  // namespace
}  // namespace CharacterTests
