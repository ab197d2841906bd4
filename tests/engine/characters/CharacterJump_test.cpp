// The jump ability on the small character scene: a press of the shipped "Jump" axis lifts a player
// character to its jump height and no higher, a held key does not bounce it, only the ground lets
// it jump, it steers in the air and walks on after landing.

#include "engine/characters/CharacterJump.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CharacterScene.h"
#include "platform/input/InputControls.h"

namespace CharacterTests {
namespace {

using Korvane::Engine::CharacterJump;

class Jumping : public CharacterScene {
 protected:
  Jumping() {
    hero = &MakeCharacter(Kind::Capsule, {0, 1.05f, 3});
    jump = &hero->GetSceneObject().AddComponent<CharacterJump>();
    jump->JumpHeight = 2.0f;
    Walker(*hero).WalkSpeed = 4.0f;
  }
  // Frames until the hero is back on the ground (at most three seconds); the highest point reached.
  float Flight() {
    float peak = Position(*hero).y;
    for (int i = 0; i < 150; ++i) {
      Frames(1);
      peak = std::max(peak, Position(*hero).y);
      if (!jump->IsJumping()) break;
    }
    return peak;
  }
  Character* hero = nullptr;
  CharacterJump* jump = nullptr;
};

TEST_F(Jumping, APressLiftsThePlayerToItsJumpHeightAndAHeldKeyDoesNotBounceIt) {
  ASSERT_TRUE(Land(*hero));
  const float ground = Position(*hero).y;
  input.QueueKey(Platform::Key::UpArrow, true);
  Frames(1);
  EXPECT_TRUE(jump->IsJumping());
  EXPECT_EQ(Movement(*hero), MovementStates::Jumping);
  const float peak = Flight();
  EXPECT_NEAR(peak - ground, 2.0f, 0.15f);
  EXPECT_FALSE(jump->IsJumping());
  EXPECT_EQ(Movement(*hero), MovementStates::Idle);
  Frames(30);  // still held: no second jump
  EXPECT_NEAR(Position(*hero).y, ground, 0.05f);

  input.QueueKey(Platform::Key::UpArrow, false);
  Frames(1);
  input.QueueKey(Platform::Key::W, true);
  Frames(1);
  EXPECT_TRUE(jump->IsJumping()) << "W jumps too";
}

TEST_F(Jumping, OnlyTheGroundOrANormalConditionLetsItJump) {
  ASSERT_TRUE(Land(*hero));
  ASSERT_TRUE(jump->JumpStart());
  Frames(5);
  EXPECT_FALSE(jump->JumpStart()) << "in the air";
  Flight();
  hero->ConditionState->ChangeState(ConditionStates::Dead);
  EXPECT_FALSE(jump->JumpStart());
  hero->ConditionState->ChangeState(ConditionStates::Normal);
  EXPECT_TRUE(jump->JumpStart());
}

TEST_F(Jumping, ItSteersInTheAirAndWalksOnAfterLanding) {
  ASSERT_TRUE(Land(*hero));
  const float start = Position(*hero).x;
  ASSERT_TRUE(jump->JumpStart());
  input.QueueKey(Platform::Key::RightArrow, true);
  Flight();
  const float landed = Position(*hero).x;
  EXPECT_GT(landed - start, 2.0f) << "about 4 units a second for the time in the air";
  Frames(25);  // half a second on foot
  EXPECT_EQ(Movement(*hero), MovementStates::Walking);
  EXPECT_NEAR(Position(*hero).x - landed, 2.0f, 0.3f);
}

}  // namespace
}  // namespace CharacterTests
