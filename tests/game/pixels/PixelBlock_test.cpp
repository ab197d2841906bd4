/*
 * Checks what happens when a block is hit: the points it pays, its removal from play, its count
 * towards the picture and the clean-up of its effect and subscriptions. The fixture seeds the
 * picture number, adds the managers and then a level manager, and runs a frame; blocks are then
 * made from the shipped template and damaged directly, without balls or collisions. The picture
 * number decides a block's hit points, 2 on the first and 4 on the second. Two further tests cover
 * how the level manager brings saved balls back at its start.
 */
#include "game/pixels/PixelBlock.h"

#include <gtest/gtest.h>

#include "engine/health/Health.h"
#include "game/pixels/ImageBlocksGenerator.h"
#include "game/support/GameWorld.h"
#include "platform/data/DataFiles.h"
#include "platform/feedback/FeedbackSet.h"
#include "platform/feedback/FeedbackSystem.h"
#include "support/EventRecorder.h"

namespace {

using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Korvane::Engine::Health;
using Platform::Vector3;

class PixelBlockTest : public ::testing::Test {
 protected:
  void Start(int artLevel) {
    // The picture number has to be in the save files before the managers are added, since they
    // start from what is saved.
    world.Seed([&](GameDataStore& s) { s.LevelData.ArtLevel = artLevel; });
    world.AddManagers();
    level = &world.engine.CreateSceneObject("LevelManager").AddComponent<LevelManager>();
    world.engine.RunFrame();
  }
  // A block of the shipped template, through its first frame.
  PixelBlock& NewBlock(Vector3 at = Vector3::Zero()) {
    auto prefab = Platform::GetAssets(world.engine).GetTemplate("block");
    auto& object = world.engine.Instantiate(prefab->GetRoot(), at, Platform::Quaternion::Identity());
    // Each new block advances the whole world by a frame, which matters to tests that count time.
    world.engine.RunFrame();
    return *object.GetComponent<PixelBlock>();
  }
  void Hit(PixelBlock& block, int damage) {
    block.BlockHealth->Damage(damage, nullptr, 0.05f, 0.05f, Vector3::Zero());
  }
  std::vector<std::string> FloatingTexts() {
    std::vector<std::string> texts;
    for (const auto& t : Platform::FeedbackSystem::Of(world.engine).FloatingTexts()) texts.push_back(t.text);
    return texts;
  }

  GameTest::GameWorld world;
  LevelManager* level = nullptr;
};

TEST_F(PixelBlockTest, OnTheFirstPictureABallOfEightBreaksABlockWithOneHitForTwoPoints) {
  Start(0);
  PixelBlock& block = NewBlock();
  EXPECT_EQ(block.BlockHealth->CurrentHealth, 2);
  EXPECT_EQ(block.BlockHealth->MaximumHealth, 2);
  const int points = world.gameManager->Points;

  Hit(block, 8);
  // The payout is limited to the hit points the block had left: 8 damage on 2 hit points earns 2.
  EXPECT_EQ(world.gameManager->Points, points + 2);
  EXPECT_EQ(world.data->PlayerData.currency, points + 2);
  EXPECT_EQ(FloatingTexts(), (std::vector<std::string>{"$2"}));
  EXPECT_FALSE(block.GetSceneObject().IsActiveSelf()) << "taken out of play";
  EXPECT_TRUE(world.log.Contains("Hit"));
  EXPECT_TRUE(world.log.Contains("Death"));
  EXPECT_EQ(level->currentDestroyedPixels, 1);
}

TEST_F(PixelBlockTest, OnTheSecondPictureABallOfTwoNeedsTwoHitsEarningTwoEach) {
  Start(1);
  PixelBlock& block = NewBlock();
  EXPECT_EQ(block.BlockHealth->CurrentHealth, 4);
  const int points = world.gameManager->Points;
  Hit(block, 2);
  EXPECT_EQ(world.gameManager->Points, points + 2);
  EXPECT_TRUE(block.GetSceneObject().IsActiveSelf());
  // Six frames are 0.1 seconds, twice the 0.05 that Hit passes.
  world.engine.RunFrames(6);  // past the hit's invincibility
  Hit(block, 2);
  EXPECT_EQ(world.gameManager->Points, points + 4);
  EXPECT_FALSE(block.GetSceneObject().IsActiveSelf());
}

TEST_F(PixelBlockTest, HitsDuringInvincibilityOrAfterDeathEarnNothing) {
  Start(1);
  PixelBlock& block = NewBlock();
  const int points = world.gameManager->Points;
  Hit(block, 2);
  Hit(block, 2);  // still invincible
  EXPECT_EQ(world.gameManager->Points, points + 2);
  world.engine.RunFrames(6);
  // The first hit left 2 of 4 hit points, so 50 damage earns only 2 more.
  Hit(block, 50);
  EXPECT_EQ(world.gameManager->Points, points + 4) << "pays out exactly its hit points";
  Hit(block, 50);
  EXPECT_EQ(world.gameManager->Points, points + 4);
  EXPECT_EQ(level->currentDestroyedPixels, 1) << "counted once";
}

TEST_F(PixelBlockTest, TheBlockThatReachesTheGoalCompletesThePictureOnce) {
  Start(0);
  level->goal = 10;
  std::vector<PixelBlock*> blocks;
  for (int i = 0; i < 10; ++i) blocks.push_back(&NewBlock({static_cast<float>(i), 0.0f, 0.0f}));
  // Created after the blocks, so it records only what the hits below cause.
  TestSupport::EventRecorder<GameEvent> events;
  auto completions = [&] {
    int n = 0;
    for (const GameEvent& e : events.events) n += e.EventType == GameEventTypes::ArtComplete;
    return n;
  };
  for (int i = 0; i < 9; ++i) Hit(*blocks[static_cast<std::size_t>(i)], 2);
  EXPECT_EQ(level->currentDestroyedPixels, 9);
  EXPECT_EQ(completions(), 0);
  Hit(*blocks[9], 2);
  // The tenth block takes the counter from 9 back to 0 rather than to 10, so the next picture
  // starts counting afresh.
  EXPECT_EQ(level->currentDestroyedPixels, 0);
  EXPECT_EQ(completions(), 1);
  EXPECT_EQ(world.data->LevelData.ArtLevel, 1) << "the game manager counts the picture";
}

TEST_F(PixelBlockTest, TheDeathFeedbackOutlivesItsBlockForOneSecond) {
  Start(0);
  PixelBlock& block = NewBlock();
  // Taken before the hit, while the effect is still attached. The Ref can later be asked whether
  // its object is gone, where a plain pointer would dangle.
  Platform::Ref<Platform::SceneObject> effect = &block.DeathFeedback->GetSceneObject();
  Hit(block, 2);
  ASSERT_FALSE(effect.IsEmpty());
  EXPECT_EQ(effect->GetTransform().GetParent(), nullptr) << "detached from the block";
  EXPECT_TRUE(effect->IsActiveInHierarchy());
  EXPECT_EQ(block.DeathFeedback->PlayCount(), 1);
  EXPECT_FALSE(Platform::FeedbackSystem::Of(world.engine).Particles().empty());
  // The two runs stop at 0.9 and 1.1 seconds, one on each side of the effect's one-second life.
  world.RunSeconds(0.9f);
  EXPECT_FALSE(effect.IsEmpty());
  world.RunSeconds(0.2f);
  EXPECT_TRUE(effect.IsEmpty());
}

TEST_F(PixelBlockTest, ADeadBlockHoldsNoSubscription) {
  Start(0);
  PixelBlock& block = NewBlock();
  Health& health = *block.BlockHealth;
  // The counts before the hit give the zeros below their meaning: there were subscriptions to
  // drop.
  EXPECT_EQ(health.OnHit.Count(), 2u);
  EXPECT_EQ(health.OnDeath.Count(), 1u);
  Hit(block, 2);
  EXPECT_EQ(health.OnHit.Count(), 0u);
  EXPECT_EQ(health.OnDeath.Count(), 0u);
}

TEST(LevelManagerStart, ReCreatesTheSavedBallsInSavedOrder) {
  GameTest::GameWorld world;
  world.Seed([](GameDataStore& s) {
    s.LevelData.ballNumbers.Clear();
    for (int n : {4, 2, 8}) s.LevelData.ballNumbers.Add(n);
  });
  world.AddManagers();
  world.engine.CreateSceneObject("LevelManager").AddComponent<LevelManager>();
  world.engine.RunFrame();
  EXPECT_EQ(world.BallNumbers(), (std::vector<int>{4, 2, 8}));
  // Bringing the balls back must not add them to the saved list again, which would give 4, 2, 8,
  // 4, 2, 8.
  EXPECT_EQ(world.SavedList(), (std::vector<int>{4, 2, 8}));
}

TEST(LevelManagerStart, KeepsTheSavedNumbersWhenNoBallCanBeMade) {
  GameTest::GameWorld world;
  world.AddManagers();
  // Has to come after AddManagers, which sets the template, and before the frame in which the
  // level manager starts.
  world.balls->BallPrefab = nullptr;
  world.engine.CreateSceneObject("LevelManager").AddComponent<LevelManager>();
  world.engine.RunFrame();
  // Nothing was seeded, so {2} is the list the game data begins with. It must survive although no
  // ball exists to match it.
  EXPECT_EQ(world.SavedList(), (std::vector<int>{2}));
  EXPECT_TRUE(world.log.Contains(Platform::LogLevel::Error, "No ball template"));
}

}  // namespace
