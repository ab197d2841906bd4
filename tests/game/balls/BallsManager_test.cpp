/*
 * Runs the balls manager through adding, pairing, merging, parking and relaunching balls, and
 * compares the numbers on screen, the saved list in memory and the data read back from the save. A
 * merge takes its pair out of play at once, brings the two together after about a second, lets one
 * absorb the other, then swells and shrinks the survivor and launches it at about 2.5 s. The tests
 * step the clock to points around these marks, so their waits depend on the merge timing.
 */
#include "game/balls/BallsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/health/DamageOnTouch.h"
#include "game/events/CheckMergeEvent.h"
#include "game/pixels/ImageBlocksGenerator.h"
#include "game/support/GameWorld.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/resources/Resources.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"
#include "support/EventRecorder.h"
#include "tools/save/records/KVSaveRecordRanges.h"

namespace {

using Ball = ::Ball;
using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Platform::Vector3;

class BallsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.AddManagers();
    world.AddWalls({5.5f, 8.0f});
  }

  // The balls of a run, created in this order with the saved list rebuilt to match.
  void CreateBalls(std::initializer_list<int> numbers) {
    // CreateNewBall appends to the saved list, so the list is emptied first. Balls already in play
    // are not removed: on a second call in one test they would stay without an entry.
    world.data->LevelData.ballNumbers.Clear();
    for (int n : numbers) world.balls->CreateNewBall(n);
    world.engine.RunFrame();
  }
  Ball& BallAt(std::size_t i) { return *world.balls->GetBalls()[i]; }

  GameTest::GameWorld world;
};

TEST_F(BallsManagerTest, CanWeMergeLooksForTwoFreeBallsOfOneNumber) {
  EXPECT_FALSE(world.balls->CanWeMerge()) << "no ball";
  CreateBalls({4});
  EXPECT_FALSE(world.balls->CanWeMerge()) << "a single ball";
  world.balls->CreateNewBall(8);
  EXPECT_FALSE(world.balls->CanWeMerge());
  world.balls->CreateNewBall(4);
  EXPECT_TRUE(world.balls->CanWeMerge());
  EXPECT_EQ(world.BallNumbers(), (std::vector<int>{4, 8, 4})) << "answered without sorting the balls";
  EXPECT_EQ(world.SavedList(), (std::vector<int>{4, 8, 4})) << "the saved list keeps creation order";
  // A ball that goes away behind the manager's back (a scene unload) takes its pair with it.
  world.engine.Destroy(BallAt(2).GetSceneObject());
  world.engine.RunFrame();
  EXPECT_FALSE(world.balls->CanWeMerge());
}

TEST_F(BallsManagerTest, AnAddBallPurchaseAppendsATwoAndAsksTheMenuToCheckAgain) {
  CreateBalls({8});
  // Recording starts after the balls exist, so the count covers the purchase alone.
  TestSupport::EventRecorder<CheckMergeEvent> checks;
  world.upgrades->OnAddBallButtonClick();
  EXPECT_EQ(world.BallNumbers(), (std::vector<int>{8, 2}));
  EXPECT_EQ(world.SavedList(), (std::vector<int>{8, 2}));
  ASSERT_EQ(checks.events.size(), 1u);
  // 8 and 2 form no pair, yet the flag is true: a listener has to ask the manager and can't take
  // the flag as the answer.
  EXPECT_TRUE(checks.events[0].CanWeMerge);
}

TEST(BallsManagerMerge, AMergeDoublesTheHighestFreePair) {
  struct Case {
    std::vector<int> start;
    std::vector<int> after;
    bool canMergeAfter;
  };
  // In the first case the 4s and the 2s both pair up; the 4s go first and become a second 8. In
  // the second case one 2 is left over. In the third the two 4s are not neighbours and must still
  // be found.
  const Case cases[] = {
      {{8, 4, 4, 2, 2}, {8, 8, 2, 2}, true},
      {{2, 2, 2}, {4, 2}, false},
      {{2, 4, 8, 4}, {8, 8, 2}, true},
  };
  for (const Case& c : cases) {
    // A fresh world for each case, so no balls or saved numbers carry over from the one before.
    GameTest::GameWorld local;
    local.AddManagers();
    local.AddWalls({5.5f, 8.0f});
    local.data->LevelData.ballNumbers.Clear();
    for (int n : c.start) local.balls->CreateNewBall(n);
    local.engine.RunFrame();
    local.balls->MergeBall();
    local.RunSeconds(2.6f);
    std::vector<int> numbers = local.BallNumbers();
    std::sort(numbers.begin(), numbers.end(), std::greater<>());
    EXPECT_EQ(numbers, c.after);
    std::vector<int> saved = local.SavedList();
    std::sort(saved.begin(), saved.end(), std::greater<>());
    EXPECT_EQ(saved, c.after);
    EXPECT_EQ(local.balls->CanWeMerge(), c.canMergeAfter);
    for (const auto& ball : local.balls->GetBalls()) EXPECT_EQ(ball->currentState, Ball::BallState::Moving);
  }
}

TEST_F(BallsManagerTest, TheSavedListLosesBothNumbersAndGainsTheDouble) {
  CreateBalls({2, 4, 8, 4});
  world.balls->MergeBall();
  world.RunSeconds(1.1f);
  // Taking out both 4s leaves 2 and 8, and the double goes on the end, so the old 8 stands before
  // the merged one.
  EXPECT_EQ(world.SavedList(), (std::vector<int>{2, 8, 8}));
  EXPECT_EQ(world.Saved().LevelData.ballNumbers.ToVector(), (std::vector<int>{2, 8, 8})) << "saved at once";
}

TEST_F(BallsManagerTest, TheMergeTimeline) {
  CreateBalls({4, 4});
  Ball& a = BallAt(0);
  // The Ref turns empty once its ball is destroyed, so the test can still ask about it after the
  // merge, where a plain reference would dangle. The first ball of the pair is the survivor.
  Platform::Ref<Ball> b = &BallAt(1);
  const Vector3 startScale = a.GetTransform().GetLocalScale();
  TestSupport::EventRecorder<CheckMergeEvent> checks;

  world.balls->MergeBall();
  EXPECT_EQ(a.currentState, Ball::BallState::Merge);
  EXPECT_EQ(b->currentState, Ball::BallState::Merge);
  EXPECT_EQ(a.GetComponent<Platform::PhysicsBody>()->GetVelocity(), Vector3::Zero());
  EXPECT_EQ(checks.events.size(), 1u) << "the pair is taken";
  EXPECT_FALSE(world.balls->CanWeMerge());

  world.RunSeconds(0.75f);
  EXPECT_NEAR(a.GetTransform().GetPosition().x, -1.0f, 0.05f);
  EXPECT_NEAR(b->GetTransform().GetPosition().x, 1.0f, 0.05f);
  EXPECT_NEAR(a.GetTransform().GetLocalScale().x, 2.0f * startScale.x, 0.01f);
  EXPECT_EQ(a.number, 4) << "nothing merged before the two meet";

  world.RunSeconds(0.3f);  // 1.05 s: b has been absorbed
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(a.number, 8);
  EXPECT_EQ(a.NumberTextUI->GetText(), "8");
  EXPECT_EQ(world.Saved().LevelData.ballNumbers.ToVector(), (std::vector<int>{8}));
  EXPECT_EQ(a.currentState, Ball::BallState::Merge) << "still animating";
  EXPECT_EQ(world.balls->GetBalls().size(), 1u);

  world.RunSeconds(0.45f);  // 1.5 s: swollen
  EXPECT_NEAR(a.GetTransform().GetLocalScale().x, 3.0f * startScale.x, 0.02f);
  EXPECT_EQ(checks.events.size(), 1u);

  world.RunSeconds(1.05f);  // 2.55 s: back and launched
  EXPECT_EQ(a.currentState, Ball::BallState::Moving);
  EXPECT_NEAR(a.GetTransform().GetLocalScale().x, startScale.x, 1e-4f);
  EXPECT_EQ(a.GetComponent<Korvane::Engine::DamageOnTouch>()->DamageCaused, 8);
  EXPECT_EQ(checks.events.size(), 2u) << "one at the start, one after the relaunch";
  world.engine.RunFrames(2);
  EXPECT_NEAR(a.GetComponent<Platform::PhysicsBody>()->GetVelocity().Length(), 5.0f, 0.3f);
}

TEST_F(BallsManagerTest, ASecondMergeTakesAnotherFreePairWhileTheFirstRuns) {
  CreateBalls({4, 4, 2, 2});
  world.balls->MergeBall();
  // The 4s are in the Merge state and no longer count as free. Without that, the second call could
  // take the same pair again.
  EXPECT_TRUE(world.balls->CanWeMerge()) << "the 2s are still free";
  world.balls->MergeBall();
  world.RunSeconds(2.6f);
  std::vector<int> numbers = world.BallNumbers();
  std::sort(numbers.begin(), numbers.end(), std::greater<>());
  EXPECT_EQ(numbers, (std::vector<int>{8, 4}));
}

TEST_F(BallsManagerTest, AMergePurchaseWithoutAPairChargesNothing) {
  CreateBalls({8, 4});
  const int before = world.gameManager->Points;
  world.upgrades->OnMergeButtonClick();
  // Longer than a whole merge, so one started by mistake would show in the numbers.
  world.RunSeconds(3.0f);
  EXPECT_EQ(world.BallNumbers(), (std::vector<int>{8, 4}));
  EXPECT_EQ(world.gameManager->Points, before);
  EXPECT_EQ(world.data->LevelData.MergeBallLevel, 0);
}

TEST_F(BallsManagerTest, APaidMergeIsOnDiskWithItsPriceBeforeTheAnimationStarts) {
  CreateBalls({4, 4, 2});
  // Puts the three balls and the unspent currency on disk first, so the differences read back
  // below come from the purchase.
  world.data->SaveConfigurations();
  const int before = world.gameManager->Points;
  world.upgrades->OnMergeButtonClick();
  // No frame has run: the pair has not moved, yet the files hold the purchase whole.
  const GameDataStore saved = world.Saved();
  EXPECT_LT(saved.PlayerData.currency, before);
  EXPECT_EQ(saved.LevelData.MergeBallLevel, 1);
  std::vector<int> list = saved.LevelData.ballNumbers.ToVector();
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, (std::vector<int>{2, 8}));
  std::vector<int> onScreen = world.BallNumbers();
  std::sort(onScreen.begin(), onScreen.end());
  EXPECT_EQ(onScreen, (std::vector<int>{2, 4, 4})) << "the balls take the double when they meet";
  world.RunSeconds(2.6f);
  std::sort(list.begin(), list.end());
  std::vector<int> after = world.BallNumbers();
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, list);
  // The purchase has already written the 8, so the meeting of the two balls must not change the
  // level data again, for instance by adding a second 8.
  EXPECT_EQ(world.Saved().LevelData, saved.LevelData);
}

TEST_F(BallsManagerTest, ACompletedPictureParksEveryBallAndTheNextOneLaunchesThemAgain) {
  CreateBalls({2, 8, 4});
  world.RunSeconds(1.0f);
  world.balls->CanWeMerge();  // sorts: parking and launching walk the sorted list
  GameEvent::Trigger(GameEventTypes::ArtComplete);
  world.engine.RunFrames(3);
  // They wait side by side around the spawn point, not on one spot with their numbers overlaid.
  std::vector<float> xs;
  for (const auto& ball : world.balls->GetBalls()) {
    EXPECT_EQ(ball->currentState, Ball::BallState::Start);
    const Platform::Vector3 at = ball->GetTransform().GetPosition();
    EXPECT_EQ(at.y, world.balls->InstantiatePosition.y);
    xs.push_back(at.x - world.balls->InstantiatePosition.x);
  }
  // Which ball takes which slot is left open, so the offsets are sorted. Three balls centre on the
  // spawn point: one spacing to the left, none, one spacing to the right.
  std::sort(xs.begin(), xs.end());
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[0], -world.balls->parkSpacing, 1e-5f);
  EXPECT_NEAR(xs[1], 0.0f, 1e-5f);
  EXPECT_NEAR(xs[2], world.balls->parkSpacing, 1e-5f);
  world.RunSeconds(1.05f);  // the game manager asks for the next picture
  for (const auto& ball : world.balls->GetBalls()) {
    EXPECT_EQ(ball->currentState, Ball::BallState::Moving);
    EXPECT_NEAR(ball->GetComponent<Platform::PhysicsBody>()->GetVelocity().Length(), 5.0f, 0.3f);
  }
}

TEST_F(BallsManagerTest, TheComparerNeverReportsEquality) {
  CreateBalls({4, 4});
  // Larger numbers come first: 8 against 4 gives -1 and 4 against 8 gives 1. Equal numbers also
  // give 1, so that result does not prove the first is smaller, and a caller can't wait for 0 to
  // spot a pair.
  EXPECT_EQ(BallsManager::comparer(BallAt(0), BallAt(1)), 1);
  BallAt(0).number = 8;
  EXPECT_EQ(BallsManager::comparer(BallAt(0), BallAt(1)), -1);
  EXPECT_EQ(BallsManager::comparer(BallAt(1), BallAt(0)), 1);
}

}  // namespace

namespace {

TEST_F(BallsManagerTest, AMergeStopsTweensStillRunningOnItsBalls) {
  CreateBalls({4, 4});
  Ball& a = BallAt(0);
  Platform::TweenSequence stray =
      Platform::Tween::Play(Platform::Tween::Move(a.GetSceneObject(), {5, 5, 0}, 10.0f));
  // One frame gets the ten-second move under way. If the merge left it running, two tweens would
  // set the position and the ball would miss x = -1 at 0.75 s.
  world.engine.RunFrame();
  world.balls->MergeBall();
  EXPECT_TRUE(stray.IsKilled());
  world.RunSeconds(0.75f);
  EXPECT_NEAR(a.GetTransform().GetPosition().x, -1.0f, 0.05f);
}

}  // namespace

namespace {

TEST_F(BallsManagerTest, TapsDuringAMergeLeaveTheSurvivorAtItsOwnSize) {
  CreateBalls({4, 4});
  Ball& a = BallAt(0);
  const Vector3 startScale = a.GetTransform().GetLocalScale();
  world.balls->MergeBall();
  // A tap while the survivor shrinks back, so a boost effect would still run when the merge ends.
  world.RunSeconds(2.35f);
  world.Tap();
  // Ends at 2.85 s, past the relaunch at about 2.5 s. An effect that restored the size it found at
  // the tap would leave the ball too large here.
  world.RunSeconds(0.5f);
  EXPECT_EQ(a.currentState, Ball::BallState::Moving);
  EXPECT_NEAR(a.GetTransform().GetLocalScale().x, startScale.x, 1e-4f);
}

}  // namespace

namespace {

// The shipped scene's field and pictures: at any count up to the cap, waiting balls stay inside the
// walls and below the lowest block any picture can have, so none sits on the next picture or outside
// the field; in play they park there and launch again.
TEST(BallsManagerParking, WaitingBallsStayInsideTheFieldAndClearOfEveryPictureAtAnyCount) {
  GameTest::GameWorld world;
  // The loaded scene brings its own managers and walls. A failed load ends the test here, before
  // anything looks them up.
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  Game::Handles game = Game::Find();
  const auto wall = [&](const char* name) {
    return world.engine.FindSceneObject(name)->GetComponent<Platform::BoxShape>()->GetBounds();
  };
  // front() needs the scene to hold a ball after its first frame. Half the width of that ball's
  // bounds is its radius.
  const float radius =
      game.balls->GetBalls().front()->GetComponent<Platform::CollisionShape>()->GetBounds().extents.x;
  // The limits apply to ball centres, so the walls' inner faces are moved inwards by the radius: a
  // right face at 5.5 and a radius of 0.25 would give 5.25.
  const float left = wall("LeftWall").Max().x + radius, right = wall("RightWall").Min().x - radius;
  const float bottom = wall("BottomWall").Max().y + radius;
  // Pictures stand centred on the origin in blocks of 0.2 (the block template's size).
  float lowestBlock = 0.0f;
  for (const std::string& name : game.generator->ImageNames) {
    auto image = Platform::Resources::LoadImage("pixel images/" + name);
    ASSERT_NE(image, nullptr) << name;
    // The lowest row's centre lies Height / 2 blocks below the origin, and 0.1 more reaches its
    // lower edge: 32 rows give -3.2 - 0.1 = -3.3. Whole-number division gives 33 rows the same
    // result.
    lowestBlock = std::min(lowestBlock, -0.2f * static_cast<float>(image->Height() / 2) - 0.1f);
  }
  const auto expectParked = [&](Vector3 at, const std::string& what) {
    EXPECT_GE(at.x, left) << what;
    EXPECT_LE(at.x, right) << what;
    EXPECT_GE(at.y, bottom) << what;
    // The ball's top edge counts here, since lowestBlock does not include the radius as the other
    // limits do.
    EXPECT_LE(at.y + radius, lowestBlock) << what << " sits on a picture";
  };
  // A slot is worked out from index and count alone, so counts up to the cap are checked without
  // creating that many balls.
  for (int count : {1, 17, 60, 450, 1024, Korvane::Tools::MaxBalls}) {
    for (int i = 0; i < count; ++i)
      expectParked(game.balls->ParkingSlot(i, count), std::to_string(i) + "/" + std::to_string(count));
  }

  // 450 balls: rows of 17 growing upwards left the field past 425.
  while (game.balls->GetBalls().size() < 450) game.balls->CreateNewBall(2);
  // The new balls get their first frame and launch, so the parking below has to stop balls in
  // motion.
  world.engine.RunFrame();
  GameEvent::Trigger(GameEventTypes::ArtComplete);
  world.engine.RunFrame();
  for (const auto& ball : game.balls->GetBalls()) {
    EXPECT_EQ(ball->currentState, Ball::BallState::Start);
    expectParked(ball->GetTransform().GetPosition(), "a parked ball");
  }
  world.RunSeconds(1.1f);  // the next picture, and every ball launched from where it waited
  for (const auto& ball : game.balls->GetBalls()) {
    EXPECT_EQ(ball->currentState, Ball::BallState::Moving);
    const Vector3 at = ball->GetTransform().GetPosition();
    // There is no upper limit, since launched balls may fly up towards the picture. The 0.001
    // allows for a slight overlap at a wall.
    EXPECT_TRUE(at.x >= left - 1e-3f && at.x <= right + 1e-3f && at.y >= bottom - 1e-3f)
        << at.x << ", " << at.y;
  }
}

}  // namespace
