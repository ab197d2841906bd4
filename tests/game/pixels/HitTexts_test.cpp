// With hundreds of balls the "$" texts stay few and readable, and still add up to what was earned.

#include <gtest/gtest.h>

#include <cmath>

#include "game/Game.h"
#include "game/support/GameWorld.h"
#include "platform/feedback/FeedbackSystem.h"

namespace {

TEST(HitTexts, With256BallsOnOnePictureTheTextsStayWithinTheLimitAndMergeIntoSums) {
  GameTest::GameWorld world;
  world.Seed([](GameDataStore& s) {
    s.LevelData.ArtLevel = 12;  // the tree: 516 blocks of 26 hit points
    s.LevelData.SpeedUpLevel = 3;
    s.LevelData.ballNumbers.Clear();
    for (int i = 0; i < 256; ++i) s.LevelData.ballNumbers.Add(2);
  });
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  auto& feedback = Platform::FeedbackSystem::Of(world.engine);
  // Taken from the feedback system, so the test follows the limit if it is changed.
  const int limit = feedback.Limits().maxTexts;
  ASSERT_GT(limit, 0);

  // Peaks over all 300 frames, because a single frame may happen to show few texts or small sums.
  std::size_t most = 0;
  double largest = 0.0;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    world.engine.RunFrame();
    const auto texts = feedback.FloatingTexts();
    most = std::max(most, texts.size());
    ASSERT_LE(texts.size(), static_cast<std::size_t>(limit)) << "frame " << frame;
    for (const auto& t : texts) {
      // Checked before the cast below, since converting NaN to int is undefined in C++.
      ASSERT_FALSE(std::isnan(t.amount)) << t.text;
      // The text has to keep up with the sum as hits join it: an amount of 6 reads "$6".
      ASSERT_EQ(t.text, "$" + std::to_string(static_cast<int>(t.amount)));
      largest = std::max(largest, t.amount);
    }
  }
  // Without this lower bound a run in which no ball hit anything would pass.
  EXPECT_GE(most, static_cast<std::size_t>(limit / 2)) << "the balls were hitting";
  EXPECT_GT(largest, 2.0) << "hits at one spot merged into one sum";
}

}  // namespace
