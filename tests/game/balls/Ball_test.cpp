/*
 * Drives balls through a simulated game world and checks how they launch, keep their speed, answer
 * taps, park and pick their colour. The fixture adds managers and then walls, a ball is created
 * through the balls manager, and its first frame launches it. That order matters: a launch seed
 * has to be set before that frame, while a body velocity set by hand has to come after it, or the
 * launch would replace it. A second fixture also acts as the block locator, so that a lost ball
 * can be turned towards its blocks.
 */
#include "game/balls/Ball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/health/DamageOnTouch.h"
#include "engine/health/Health.h"
#include "game/Game.h"
#include "game/balls/BlockLocator.h"
#include "game/support/GameWorld.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/TextLabel.h"

namespace {

using Platform::PhysicsBody;
using Platform::Vector3;

class BallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.AddManagers();
    world.AddWalls({5.5f, 8.0f});
  }

  // A ball of the shipped template at the spawn position, before its first frame.
  Ball& NewBall(int number = 2) { return *world.balls->CreateNewBall(number); }
  // Reads the body's real velocity, while velocityMagnitude and GetCurrentVelocityMagnitude hold
  // the speed the ball aims for.
  static float Speed(const Ball& ball) { return ball.GetComponent<PhysicsBody>()->GetVelocity().Length(); }

  GameTest::GameWorld world;
};

TEST_F(BallTest, ItsFirstFrameShowsTheNumberSetsDamageAndColourAndLaunchesIt) {
  Ball& ball = NewBall(8);
  EXPECT_EQ(ball.currentState, Ball::BallState::Moving);
  world.engine.RunFrame();
  EXPECT_EQ(ball.NumberTextUI->GetText(), "8");
  EXPECT_FLOAT_EQ(ball.velocityMagnitude, 5.0f);
  EXPECT_NEAR(Speed(ball), 5.0f, 1e-3f);
  EXPECT_EQ(ball.GetComponent<Korvane::Engine::DamageOnTouch>()->DamageCaused, 8);
  // 8 is 2 to the power 3, so its colour index is 3. The check compares pointers: the renderer
  // must draw the very material that the upgrades return.
  auto colour = world.upgrades->GetBallMaterial(3);
  EXPECT_EQ(ball.GetComponent<Platform::MeshRenderer>()->GetDrawnMaterial(), colour.get());
}

TEST_F(BallTest, AZeroLaunchSeedStillLaunchesTowardsPlusX) {
  Ball& ball = NewBall();
  ball.velocity = Vector3::Zero();
  world.engine.RunFrame();
  // The launch adds a random lean of 1 to 7 to the seed's x. With a zero seed that is the whole
  // direction: a lean of 3 gives (3, 0), scaled to (5, 0) on the body, so y stays 0 whatever the
  // draw.
  EXPECT_GE(ball.velocity.x, 1.0f);
  EXPECT_LE(ball.velocity.x, 7.0f);
  const Vector3 v = ball.GetComponent<PhysicsBody>()->GetVelocity();
  EXPECT_NEAR(v.x, 5.0f, 0.05f);
  EXPECT_NEAR(v.y, 0.0f, 1e-3f);
}

TEST_F(BallTest, ABallNeverRunsAlongAnAxisBesideAWall) {
  // Straight up and down beside the right wall, it would never reach blocks further in.
  Ball& ball = NewBall();
  world.engine.RunFrame();
  ball.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
  ball.GetComponent<PhysicsBody>()->SetVelocity({-0.0001f, 5.0f, 0.0f});
  world.RunSeconds(10.0f);
  const Vector3 v = ball.GetComponent<PhysicsBody>()->GetVelocity();
  EXPECT_NEAR(v.Length(), 5.0f, 0.05f);
  // The factor turns degrees into radians, so the path must be at least 2 degrees off vertical:
  // about 0.17 sideways at speed 5. Ten seconds of that carry the ball from 5.0 to about 3.3,
  // under the limit of 4.0 below. Uncorrected, its x of -0.0001 would move it by 0.001.
  EXPECT_GE(std::fabs(v.x) / v.Length(), std::sin(2.0f * 0.017453292f) - 1e-4f);
  EXPECT_LT(ball.GetTransform().GetPosition().x, 4.0f) << "it has drifted away from the wall";
}

// Seed 3 of a fresh game launched its first ball at (3, 4) × speed from the spawn point: a loop
// from the right wall to the top, the left wall, the bottom and back, round the picture, for
// minutes. The same here, exactly closed: at 45° in a square field a ball runs a rectangle whose
// sides stay well clear of the middle. Lost that long, it is turned onto the blocks, at its speed.
struct LostCase {
  const char* name;
  float lostSeconds;
  bool reachesTheBlocks;
};
void PrintTo(const LostCase& c, std::ostream* out) {
  *out << c.name;
}
class LostBallTest : public ::testing::TestWithParam<LostCase>, public BlockLocator {
 protected:
  void SetUp() override {
    world.AddManagers();
    world.AddWalls({5.0f, 5.0f});
    BlockLocator::SetCurrent(this);
  }
  // The fixture object is destroyed after its test, so the current locator has to be cleared or it
  // would point at a dead object.
  void TearDown() override { BlockLocator::SetCurrent(nullptr); }
  // The picture's part: where the unbroken blocks are.
  void VisitLiveBlocks(void (*visit)(void*, Vector3), void* context) const override {
    for (const auto* block : blocks)
      if (block->CurrentHealth > 0) visit(context, block->GetTransform().GetPosition());
  }
  GameTest::GameWorld world;
  std::vector<Korvane::Engine::Health*> blocks;
};

TEST_P(LostBallTest, ABallOnAClosedPathAroundTheBlocksIsTurnedOntoThem) {
  // Three columns at x -0.5, 0 and 0.5, three rows at y 0, 0.5 and 1. Index 5 gives 5 % 3 = 2 and
  // 5 / 3 = 1, so that block stands at (0.5, 0.5).
  for (int i = 0; i < 9; ++i) {
    auto& block = world.engine.CreateSceneObject("Block");
    block.SetLayer(Game::BlocksLayer);
    block.GetTransform().SetPosition(
        {-0.5f + 0.5f * static_cast<float>(i % 3), 0.5f * static_cast<float>(i / 3), 0.0f});
    block.GetTransform().SetLocalScale({0.45f, 0.45f, 1.0f});
    block.AddComponent<Platform::BoxShape>();
    auto& health = block.AddComponent<Korvane::Engine::Health>();
    // hits() below adds up the health missing from 1000, so this figure and the literal there must
    // stay equal.
    health.InitialHealth = health.MaximumHealth = 1000;
    blocks.push_back(&health);
  }
  Ball& ball = *world.balls->CreateNewBall(2);
  ball.LostSeconds = GetParam().lostSeconds;
  world.engine.RunFrame();
  // From here at 45 degrees the ball runs along y = x - 4, which passes about 2.8 from the centre,
  // outside the small grid of blocks.
  ball.GetTransform().SetPosition({0.0f, -4.0f, 0.0f});
  ball.GetComponent<PhysicsBody>()->SetVelocity(Vector3{1.0f, 1.0f, 0.0f}.Normalized() * 5.0f);
  const auto hits = [&] {
    int taken = 0;
    for (const auto* b : blocks) taken += 1000 - b->CurrentHealth;
    return taken;
  };
  // Just short of five seconds, so both cases must still be on the loop. The next step ends at 6.9
  // s: a ball turned at 5 s then has 1.9 s, or 9.5 units at speed 5, more than the 7.1 from the
  // centre to a corner.
  world.RunSeconds(4.9f);
  ASSERT_EQ(hits(), 0) << "the loop passes the blocks by";
  world.RunSeconds(2.0f);
  if (GetParam().reachesTheBlocks) {
    EXPECT_GT(hits(), 0) << "turned at five seconds, it is there a second later";
  }
  world.RunSeconds(25.0f);
  if (GetParam().reachesTheBlocks) {
    EXPECT_GT(hits(), 0);
    EXPECT_NEAR(ball.GetComponent<PhysicsBody>()->GetVelocity().Length(), 5.0f, 0.05f)
        << "turned, not slowed or sped up";
  } else {
    EXPECT_EQ(hits(), 0) << "half a minute on the loop";
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, LostBallTest,
                         ::testing::Values(LostCase{"TurnedAfterFiveSeconds", 5.0f, true},
                                           LostCase{"NeverTurned", 0.0f, false}),
                         [](const ::testing::TestParamInfo<LostCase>& p) {
                           // This becomes part of the test's name, so GoogleTest needs it unique
                           // and free of spaces and punctuation.
                           return std::string(p.param.name);
                         });

TEST_F(BallTest, EveryLaunchAddsAnotherRandomLeanToTheStoredSeed) {
  Ball& ball = NewBall();
  world.engine.RunFrame();
  const float first = ball.velocity.x;
  // velocity holds the seed with its lean, not the body's velocity, and a relaunch adds to it: if
  // the first launch left x at 3, this one leaves it between 4 and 10.
  ball.Initialize();
  EXPECT_GE(ball.velocity.x - first, 1.0f);
  EXPECT_LE(ball.velocity.x - first, 7.0f);
}

TEST_F(BallTest, KeepsItsSpeedThroughManyBounces) {
  Ball& ball = NewBall();
  ball.velocity = {0.3f, 1.0f, 0.0f};
  world.RunSeconds(20.0f);
  EXPECT_NEAR(Speed(ball), 5.0f, 0.35f);
  const Vector3 p = ball.GetTransform().GetPosition();
  EXPECT_LT(std::fabs(p.x), 5.5f) << "still inside the field";
  EXPECT_LT(std::fabs(p.y), 8.0f);
  EXPECT_EQ(p.z, 0.0f) << "depth is locked";
}

TEST_F(BallTest, TwoTapsHalfASecondApartHoldTheBoostForOneAndAHalfSeconds) {
  Ball& ball = NewBall();
  world.engine.RunFrame();
  auto* trail = ball.GetComponent<Platform::TrailRenderer>();
  EXPECT_FALSE(trail->emitting);

  world.Tap();
  world.engine.RunFrame();
  // A boost multiplies the base speed by 3 and adds 5, so 5 becomes 20. The second tap must not
  // raise it further, and the checks at 1.4 and 1.6 s bracket its end.
  const float boosted = 5.0f * 3.0f + 5.0f;
  EXPECT_FLOAT_EQ(ball.GetCurrentVelocityMagnitude(), boosted);
  EXPECT_TRUE(trail->emitting);
  world.RunSeconds(0.5f);
  world.Tap();
  world.RunSeconds(0.9f);  // 1.4 s after the first tap
  EXPECT_FLOAT_EQ(ball.GetCurrentVelocityMagnitude(), boosted);
  EXPECT_NEAR(Speed(ball), boosted, 0.5f);
  world.RunSeconds(0.2f);  // 1.6 s
  EXPECT_FLOAT_EQ(ball.GetCurrentVelocityMagnitude(), 5.0f);
  EXPECT_FALSE(trail->emitting);
  world.engine.RunFrames(3);
  EXPECT_NEAR(Speed(ball), 5.0f, 0.35f);
}

TEST_F(BallTest, ParkedAndMergingBallsAreNotPushedBackToSpeed) {
  Ball& ball = NewBall();
  world.engine.RunFrame();
  for (Ball::BallState state : {Ball::BallState::Start, Ball::BallState::Merge}) {
    ball.SetState(state);
    EXPECT_EQ(Speed(ball), 0.0f);
    // A moving ball would be brought back to 5 from here. In these two states the speed of 1 must
    // survive five frames.
    ball.GetComponent<PhysicsBody>()->SetVelocity({0.0f, 1.0f, 0.0f});
    world.engine.RunFrames(5);
    EXPECT_NEAR(Speed(ball), 1.0f, 1e-3f);
  }
}

TEST_F(BallTest, ResetStateParksTheBallAtTheSpawnPosition) {
  Ball& ball = NewBall();
  world.RunSeconds(1.0f);
  ball.ResetState();
  world.engine.RunFrames(3);
  EXPECT_EQ(ball.currentState, Ball::BallState::Start);
  EXPECT_EQ(ball.GetTransform().GetPosition(), world.balls->InstantiatePosition);
}

TEST_F(BallTest, TheColourIndexIsTheTruncatedBaseTwoLogarithm) {
  // 25 lies between 16 and 32, so its logarithm of about 4.64 is cut to 4. Zero and negative
  // numbers have no logarithm and give 0.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {25, 4}, {1024, 10}, {0, 0}, {-8, 0}};
  for (auto [number, index] : cases) EXPECT_EQ(Ball::ColorIndex(number), index) << number;
  EXPECT_EQ(Ball::ColorIndex(1 << 30), 30);
}

TEST_F(BallTest, ASpeedPurchaseReachesAMovingBallOnTheNextFrame) {
  Ball& ball = NewBall();
  world.RunSeconds(0.5f);
  world.upgrades->OnSpeedUpButtonClick();
  EXPECT_FLOAT_EQ(ball.velocityMagnitude, 10.0f);
  world.engine.RunFrames(2);
  EXPECT_FLOAT_EQ(ball.GetCurrentVelocityMagnitude(), 10.0f);
  EXPECT_NEAR(Speed(ball), 10.0f, 0.3f);
}

TEST_F(BallTest, AfterTwoBallsAndOneSpeedPurchaseTheBaseSpeedIsTen) {
  world.engine.RunFrame();
  world.upgrades->OnAddBallButtonClick();
  world.upgrades->OnAddBallButtonClick();
  // Neither ball has had its first frame when the speed is bought, so the check after the next
  // frame shows that they start with the bought 10 and not the 5 of a fresh game.
  world.upgrades->OnSpeedUpButtonClick();
  EXPECT_EQ(world.upgrades->NextAddBallValue, 60);
  EXPECT_EQ(world.upgrades->NextSpeedUpValue, 25);
  EXPECT_EQ(world.upgrades->NextMergeValue, 10);
  world.engine.RunFrame();
  ASSERT_EQ(world.balls->GetBalls().size(), 2u);
  for (const auto& ball : world.balls->GetBalls()) EXPECT_FLOAT_EQ(ball->velocityMagnitude, 10.0f);
}

TEST_F(BallTest, ABallWithoutRendererSaysSoEachTimeItsColourIsSet) {
  // Adding the component to an empty object bypasses the ball template, so this ball has no
  // MeshRenderer.
  auto& bare = world.engine.CreateSceneObject("Bare").AddComponent<Ball>();
  world.engine.RunFrame();
  bare.SetNumber(4);
  std::size_t count = 0;
  for (const auto& e : world.log.Entries()) count += e.message == "> ball renderer is null";
  EXPECT_EQ(count, 2u) << "once at its first frame, once for SetNumber";
}

}  // namespace
