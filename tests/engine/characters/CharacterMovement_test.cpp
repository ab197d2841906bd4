// Player and AI characters walking on the floor: input axes to world velocity, Idle and Walking.

#include "CharacterScene.h"

namespace CharacterTests {
namespace {

class Walking : public CharacterScene {};

TEST_F(Walking, HoldingRightForASecondWalksAboutWalkSpeedThenIdlesOnRelease) {
  Character& hero = MakeCharacter(Kind::Capsule, {0, 1.05f, 0});
  ASSERT_TRUE(Land(hero));
  EXPECT_EQ(Movement(hero), MovementStates::Idle);
  const float startX = Position(hero).x;

  input.QueueKey(Key::RightArrow, true);
  Frames(50);
  EXPECT_EQ(Movement(hero), MovementStates::Walking);
  EXPECT_NEAR(Position(hero).x - startX, Walker(hero).WalkSpeed * 1.0f, 0.3f);
  EXPECT_NEAR(Position(hero).z, 0.0f, 1e-3f);
  EXPECT_NEAR(Position(hero).y, 1.0f, 0.05f) << "stays on the floor while walking";

  input.QueueKey(Key::RightArrow, false);
  Frames(2);
  EXPECT_EQ(Movement(hero), MovementStates::Idle);
  const float stopX = Position(hero).x;
  Frames(10);
  EXPECT_NEAR(Position(hero).x, stopX, 1e-3f);
}

}  // namespace
}  // namespace CharacterTests
