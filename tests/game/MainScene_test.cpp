// The whole game from the shipped main scene, headless, frame by frame.

#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/menu/InGameMenu.h"
#include "game/menu/UpgradeButton.h"
#include "game/pixels/ImageBlocksGenerator.h"
#include "game/support/GameWorld.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"

namespace {

TEST(MainScene, LoadsAndPlays) {
  GameTest::GameWorld world;
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  Game::Handles game = Game::Find();
  ASSERT_NE(game.balls, nullptr);
  ASSERT_NE(game.generator, nullptr);
  ASSERT_NE(game.menu, nullptr);
  EXPECT_EQ(game.generator->NumberOfBlocks, 140) << "the first picture";
  EXPECT_EQ(game.level->goal, 140);
  EXPECT_EQ(Game::CountLiveBlocks(world.engine), 140);
  EXPECT_EQ(game.balls->GetBalls().size(), 1u);
  EXPECT_EQ(game.menu->totalCurrencyText->GetText(), "110");
  EXPECT_EQ(game.menu->addBallButton->RequiredCurrencyText->GetText(), "$10");

  world.RunSeconds(20.0f);
  EXPECT_LT(Game::CountLiveBlocks(world.engine), 140) << world.LogText().substr(0, 2000);
  EXPECT_GT(game.data->PlayerData.currency, 110);
  EXPECT_EQ(game.data->PlayerData.currency, game.gameManager->Points);
  const int broken = 140 - Game::CountLiveBlocks(world.engine);
  EXPECT_EQ(game.gameManager->Points, 110 + 2 * broken) << "every block pays out its two hit points";
}

}  // namespace

namespace {

TEST(MainScene, APictureCompletesAndTheNextOneIsBuiltWithHarderBlocks) {
  GameTest::GameWorld world;
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  Game::Handles game = Game::Find();
  int frames = 0;
  // Buy a ball whenever the add-ball button can be pressed, as a player would.
  while (game.data->LevelData.ArtLevel == 0 && frames < 60 * 600) {
    auto* button = game.menu->addBallButton->button.Get();
    if (button->IsInteractable() && game.balls->GetBalls().size() < 6) button->Click();
    world.engine.RunFrame();
    ++frames;
  }
  ASSERT_EQ(game.data->LevelData.ArtLevel, 1) << "after " << frames << " frames";
  std::printf("first picture took %d frames\n", frames);
  for (const auto& ball : game.balls->GetBalls()) EXPECT_EQ(ball->currentState, Ball::BallState::Start);
  world.RunSeconds(1.1f);
  EXPECT_EQ(game.generator->NumberOfBlocks, 132) << "the second picture";
  EXPECT_EQ(Game::CountLiveBlocks(world.engine), 132);
  for (const auto& ball : game.balls->GetBalls()) EXPECT_EQ(ball->currentState, Ball::BallState::Moving);
  EXPECT_EQ(game.level->GetCurrentPixelHealth(), 4);
}

}  // namespace
