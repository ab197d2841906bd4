// A merge still animating when a picture completes and the next one is built: the pair belongs to
// the merge until it ends, so parking and relaunching the balls must leave it alone.

#include <gtest/gtest.h>

#include <cmath>

#include "game/balls/Ball.h"
#include "game/balls/BallsManager.h"
#include "game/support/GameWorld.h"
#include "platform/scene/Transform.h"

namespace {

using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;

TEST(MergeAcrossPictures, ThePairFinishesItsMergeAndStaysInTheField) {
  GameTest::GameWorld world;
  world.AddManagers();
  world.AddWalls({5.5f, 8.0f});
  world.data->LevelData.ballNumbers.Clear();
  for (int n : {4, 4, 2}) world.balls->CreateNewBall(n);
  world.engine.RunFrame();

  world.balls->MergeBall();
  world.RunSeconds(0.5f);  // the pair flies towards its meeting point in front of the field
  GameEvent::Trigger(GameEventTypes::ArtComplete);
  world.engine.RunFrame();
  for (const auto& ball : world.balls->GetBalls()) {
    if (ball->number == 4) {
      EXPECT_EQ(ball->currentState, Ball::BallState::Merge) << "a merging ball is not parked";
    } else {
      EXPECT_EQ(ball->currentState, Ball::BallState::Start);
    }
  }
  world.RunSeconds(1.05f);  // the next picture's request launches the parked balls, not the pair
  for (const auto& ball : world.balls->GetBalls()) {
    if (ball->number != 2) {
      EXPECT_EQ(ball->currentState, Ball::BallState::Merge) << ball->number;
    }
  }

  // Long after the merge, every ball bounces in the field's plane, inside its walls.
  for (int frame = 0; frame < 600; ++frame) {
    world.engine.RunFrame();
    for (const auto& ball : world.balls->GetBalls()) {
      Platform::Vector3 p = ball->GetTransform().GetPosition();
      ASSERT_LE(std::fabs(p.x), 5.5f) << "ball " << ball->number << " at frame " << frame;
      ASSERT_LE(std::fabs(p.y), 8.0f) << "ball " << ball->number << " at frame " << frame;
      if (ball->currentState == Ball::BallState::Moving) {
        ASSERT_NEAR(p.z, 0.0f, 1e-3f) << "ball " << ball->number << " moves off the field's plane";
      }
    }
  }
  EXPECT_EQ(world.BallNumbers().size(), 2u);
}

}  // namespace
