// Characters dropped from a height on each controller: they fall under the controller's own
// gravity, land, are grounded and stay on the floor; walls stop walkers without tunnelling.

#include <cmath>

#include "CharacterScene.h"

namespace CharacterTests {
namespace {

class Falling : public CharacterScene, public ::testing::WithParamInterface<Kind> {};

TEST_P(Falling, DroppedCharacterFallsUnderItsControllersGravityLandsAndStays) {
  const float dropHeight = 4.0f;  // capsule bottom above the floor
  Character& hero = MakeCharacter(GetParam(), {0, dropHeight + kHeight / 2, 0});
  Controller& controller = *hero.GetController();
  controller.SetGravity({0, -20, 0});  // the controller's own gravity, not the engine's

  Frames(10);
  EXPECT_NEAR(controller.Velocity().y, -20.0f * 10 * kFrame, 1e-3f);
  EXPECT_FALSE(controller.ControllerState.IsGrounded());
  // After n frames of semi-implicit steps the drop is g·dt²·n(n+1)/2; the bodies make a frame's move
  // at the next frame's physics step, so they are one frame behind the capsule.
  const float drop = dropHeight + kHeight / 2 - Position(hero).y;
  EXPECT_GE(drop, 20.0f * kFrame * kFrame * 45 - 1e-3f);
  EXPECT_LE(drop, 20.0f * kFrame * kFrame * 55 + 1e-3f);

  ASSERT_TRUE(Land(hero)) << "never landed";
  Frames(50);
  EXPECT_TRUE(controller.ControllerState.IsGrounded());
  EXPECT_TRUE(controller.IsGrounded());
  EXPECT_NEAR(Position(hero).y, kHeight / 2, 0.03f) << "rests on the floor, not in or under it";
  EXPECT_EQ(Movement(hero), MovementStates::Idle);
}

TEST_P(Falling, CharacterWalksOffThePlatformFallsAndStaysOnTheFloor) {
  const float platformTop = 2.0f;
  Character& hero = MakeCharacter(GetParam(), {-6, platformTop + kHeight / 2 + 0.5f, 0});
  ASSERT_TRUE(Land(hero));
  Frames(10);
  EXPECT_NEAR(Position(hero).y, platformTop + kHeight / 2, 0.03f) << "stands on the platform";

  input.QueueKey(Key::D, true);
  bool fell = false;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    fell = fell || !hero.GetController()->ControllerState.IsGrounded();
  }
  EXPECT_TRUE(fell) << "left the platform's edge";
  EXPECT_EQ(Movement(hero), MovementStates::Walking);
  EXPECT_GT(Position(hero).x, -1.0f);
  EXPECT_NEAR(Position(hero).y, kHeight / 2, 0.03f) << "on the floor";
  input.QueueKey(Key::D, false);
  Frames(30);
  EXPECT_NEAR(Position(hero).y, kHeight / 2, 0.03f);
  EXPECT_TRUE(hero.GetController()->ControllerState.IsGrounded());
  EXPECT_EQ(Movement(hero), MovementStates::Idle);
}

INSTANTIATE_TEST_SUITE_P(EachController, Falling,
                         ::testing::Values(Kind::Capsule, Kind::Kinematic, Kind::Dynamic),
                         [](const auto& p) { return std::string(Name(p.param)); });

// A kinematic body goes where it is told, through static walls: only the capsule and the dynamic
// body are stopped by them.
class Walls : public CharacterScene, public ::testing::WithParamInterface<Kind> {};

TEST_P(Walls, AWallStopsAWalkerAtTopSpeedWithoutTunnelling) {
  Character& hero = MakeCharacter(GetParam(), {10, kHeight / 2 + 0.05f, 0});
  Walker(hero).WalkSpeed = 40.0f;  // 0.8 units a frame: more than the wall's half thickness
  ASSERT_TRUE(Land(hero));
  input.QueueKey(Key::RightArrow, true);
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    ASSERT_LT(Position(hero).x, 13.5f) << "frame " << i << ": through the wall's face";
  }
  EXPECT_NEAR(Position(hero).x, 13.0f, 0.05f) << "one radius before the face";
  EXPECT_EQ(Movement(hero), MovementStates::Walking);
}

INSTANTIATE_TEST_SUITE_P(SolidControllers, Walls, ::testing::Values(Kind::Capsule, Kind::Dynamic),
                         [](const auto& p) { return std::string(Name(p.param)); });

}  // namespace
}  // namespace CharacterTests
