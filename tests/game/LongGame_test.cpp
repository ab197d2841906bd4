// A long game's large numbers: sums stay at the 32-bit limit the save keeps, and read short.

#include <gtest/gtest.h>

#include <limits>

#include "engine/health/Health.h"
#include "game/Game.h"
#include "game/menu/InGameMenu.h"
#include "game/menu/UpgradeButton.h"
#include "game/pixels/PixelBlock.h"
#include "game/support/GameWorld.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"

namespace {

// Seeds a save close to the 32-bit limit, loads the real game on it and plays the one step that
// would overflow: block hits for the currency, a merge for the ball numbers. Seeding has to come
// before Game::Load, which starts from the saved values.
constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();

TEST(LongGame, CurrencyAtTheLimitStaysThereAndReadsShort) {
  GameTest::GameWorld world;
  world.Seed([](GameDataStore& s) {
    s.PlayerData.currency = Most - 1;
    s.LevelData.AddBallLevel = 3000;  // a price in the millions
  });
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  Game::Handles game = Game::Find();
  std::vector<PixelBlock*> blocks;
  world.engine.FindObjectsOfType(blocks);
  ASSERT_GE(blocks.size(), 2u);
  // A hit earns what the block absorbs. From 2147483646, the first 2 points already pass the limit
  // of 2147483647, and the second hit checks that a full purse stays full.
  for (int i = 0; i < 2; ++i)
    blocks[i]->BlockHealth->Damage(2, nullptr, 0.05f, 0.05f, Platform::Vector3::Zero());
  EXPECT_EQ(game.data->PlayerData.currency, Most) << "not wrapped to -2.1 billion";
  world.engine.RunFrame();  // the hits' save is written at the frame's end
  EXPECT_EQ(GameTest::GameWorld::Saved().PlayerData.currency, Most);
  EXPECT_EQ(game.menu->totalCurrencyText->GetText(), "2.1B");
  EXPECT_EQ(game.menu->addBallButton->RequiredCurrencyText->GetText(), "$45M");
}

TEST(LongGame, AMergeAtTheLimitKeepsTheLargestNumberASaveHolds) {
  GameTest::GameWorld world;
  world.Seed([](GameDataStore& s) {
    s.PlayerData.currency = 1000;
    s.LevelData.ballNumbers.Clear();
    // Two balls of 1073741824 would double to 2147483648, one more than the limit, which wraps to
    // a negative number.
    s.LevelData.ballNumbers.Add(1 << 30);
    s.LevelData.ballNumbers.Add(1 << 30);
  });
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  Game::Handles game = Game::Find();
  game.menu->mergeButton->button->Click();
  // Gives the merging pair time to meet before the numbers are read.
  world.RunSeconds(3.0f);
  for (const auto& ball : game.balls->GetBalls()) EXPECT_GT(ball->number, 0) << "never negative";
}

}  // namespace
