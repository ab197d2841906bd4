// The whole game from the shipped main scene, headless, frame by frame.

#include <gtest/gtest.h>

#include "engine/health/Health.h"
#include "game/Game.h"
#include "game/menu/InGameMenu.h"
#include "game/menu/UpgradeButton.h"
#include "game/pixels/ImageBlocksGenerator.h"
#include "game/pixels/PixelBlock.h"
#include "game/support/GameWorld.h"
#include "platform/physics/Layers.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"

namespace {

// Loads the shipped scene into a world built for the run, moves it on by frames, button clicks or
// direct damage, and compares the game's data, its blocks and the menu's text. Scenarios that need
// a particular start seed the save before the load. The numbers follow one chain: a hit pays
// points, the points become currency, and the currency decides which upgrade buttons can be
// pressed. The replay check instead condenses a scripted run into one string and compares two of
// them.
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
  // With 10 blocks broken the points must be 110 + 20 = 130. The equality also needs every
  // surviving block to be undamaged, because a point paid for a half-broken block would not show
  // in this count.
  const int broken = 140 - Game::CountLiveBlocks(world.engine);
  EXPECT_EQ(game.gameManager->Points, 110 + 2 * broken) << "every block pays out its two hit points";
}

// The layer table is static, so settings made earlier could carry over. Resetting it after the
// world is built and before the load ties the names and collision pairs checked below to the load
// itself.
TEST(MainScene, BringsTheGamesLayers) {
  GameTest::GameWorld world;
  using Platform::Layers;
  Layers::ResetToDefaults();  // nothing set in code: the scene's layer settings file does it
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  EXPECT_EQ(Layers::NameToLayer("Blocks"), Game::BlocksLayer);
  EXPECT_EQ(Layers::NameToLayer("Balls"), Game::BallsLayer);
  EXPECT_EQ(Layers::NameToLayer("Walls"), Game::WallsLayer);
  EXPECT_FALSE(Layers::Collides(Game::BallsLayer, Game::BallsLayer)) << "balls pass through one another";
  EXPECT_TRUE(Layers::Collides(Game::BallsLayer, Game::BlocksLayer));
  EXPECT_TRUE(Layers::Collides(Game::BallsLayer, Game::WallsLayer));
}

}  // namespace

namespace {

TEST(MainScene, APictureCompletesAndTheNextOneIsBuiltWithHarderBlocks) {
  GameTest::GameWorld world;
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  Game::Handles game = Game::Find();
  // The limit of 36000 frames, ten minutes at 60 frames a second, ends the loop if the picture is
  // never finished; the assertion after it then reports the failure.
  int frames = 0;
  // Buy a ball whenever the add-ball button can be pressed, as a player would.
  while (game.data->LevelData.ArtLevel == 0 && frames < 60 * 600) {
    auto* button = game.menu->addBallButton->button.Get();
    if (button->IsInteractable() && game.balls->GetBalls().size() < 6) button->Click();
    world.engine.RunFrame();
    ++frames;
  }
  ASSERT_EQ(game.data->LevelData.ArtLevel, 1) << "after " << frames << " frames";
  for (const auto& ball : game.balls->GetBalls()) EXPECT_EQ(ball->currentState, Ball::BallState::Start);
  // The loop stopped on the frame that raised the art level, when the balls were still held in
  // Start. This wait covers the building of the next picture and the relaunch, so the checks below
  // find new blocks and moving balls.
  world.RunSeconds(1.1f);
  EXPECT_EQ(game.generator->NumberOfBlocks, 132) << "the second picture";
  EXPECT_EQ(Game::CountLiveBlocks(world.engine), 132);
  for (const auto& ball : game.balls->GetBalls()) EXPECT_EQ(ball->currentState, Ball::BallState::Moving);
  // Hit points rise with the art level: a block of the first picture had 2, one of the second has
  // 4.
  EXPECT_EQ(game.level->GetCurrentPixelHealth(), 4);
}

}  // namespace

namespace {

TEST(MainScene, TheMenuShowsTheSavedPricesAndCurrencyFromTheFirstFrame) {
  GameTest::GameWorld world;
  world.Seed([](GameDataStore& s) {
    // One short of the 60 a ball costs but enough for the 25 of the speed upgrade, so one button
    // must be off while the other is on.
    s.PlayerData.currency = 59;
    s.LevelData.AddBallLevel = 2;
    s.LevelData.SpeedUpLevel = 1;
  });
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  Game::Handles game = Game::Find();
  EXPECT_EQ(game.menu->addBallButton->RequiredCurrencyText->GetText(), "$60");
  EXPECT_EQ(game.menu->speedButton->RequiredCurrencyText->GetText(), "$25");
  EXPECT_EQ(game.menu->totalCurrencyText->GetText(), "59");
  EXPECT_FALSE(game.menu->addBallButton->button->IsInteractable());
  EXPECT_TRUE(game.menu->speedButton->button->IsInteractable());
  // The saved speed level has to reach the balls as well as the price text.
  EXPECT_FLOAT_EQ(game.balls->GetBalls()[0]->velocityMagnitude, 10.0f);
}

// The orders the game relies on, as the shipped scene and block template provide them: each block's
// health has reset itself before the block sets the picture's hit points, and on a hit's points
// event the game manager has written the currency before the menu reads it.
TEST(MainScene, BlocksTakeThePicturesHitPointsAndAHitReachesTheMenuInTheSameEvent) {
  GameTest::GameWorld world;
  world.Seed([](GameDataStore& s) {
    s.PlayerData.currency = 59;
    s.LevelData.ArtLevel = 1;
    s.LevelData.AddBallLevel = 2;  // price 60
  });
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  Game::Handles game = Game::Find();
  std::vector<PixelBlock*> blocks;
  world.engine.FindObjectsOfType(blocks);
  ASSERT_EQ(blocks.size(), 132u) << "the second picture";
  for (const PixelBlock* block : blocks) {
    ASSERT_EQ(block->BlockHealth->CurrentHealth, 4) << block->GetName();
    ASSERT_EQ(block->BlockHealth->MaximumHealth, 4);
  }
  ASSERT_FALSE(game.menu->addBallButton->button->IsInteractable());

  // No frame runs between this hit and the checks, so currency, text and button must all change
  // within the call. The 2 points take 59 to 61, just past the price of 60.
  blocks[0]->BlockHealth->Damage(2, nullptr, 0.05f, 0.05f, Platform::Vector3::Zero());
  EXPECT_EQ(game.data->PlayerData.currency, 61);
  EXPECT_EQ(game.menu->totalCurrencyText->GetText(), "61");
  EXPECT_TRUE(game.menu->addBallButton->button->IsInteractable());
}

// Everything a run decides: where the balls are and what the player has.
std::string Fingerprint() {
  Game::Handles game = Game::Find();
  std::string text = std::to_string(game.data->PlayerData.currency) + ";";
  for (const auto& ball : game.balls->GetBalls()) {
    const Platform::Vector3 p = ball->GetTransform().GetPosition();
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), "%d@%.5f,%.5f;", ball->number, p.x, p.y);
    text += buffer;
  }
  return text + std::to_string(Game::CountLiveBlocks(*Platform::Engine::Current()));
}

std::string PlayFixedRun() {
  GameTest::GameWorld world;
  // An ASSERT macro returns without a value, which a function returning a string cannot do, so
  // this one only records the failure.
  EXPECT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr);
  world.engine.RunFrame();
  Game::Handles game = Game::Find();
  for (int frame = 0; frame < 60 * 40; ++frame) {
    // Input is tied to the frame number, not to a clock, so both runs get the same clicks and taps
    // on the same frames. When several fall together, as on frame 0, their order here is part of
    // the script.
    if (frame % 300 == 0) game.menu->addBallButton->button->Click();
    if (frame % 420 == 0) game.menu->mergeButton->button->Click();
    if (frame % 200 == 0) world.Tap();
    world.engine.RunFrame();
  }
  // The string is finished before the world is destroyed, which matters because Fingerprint looks
  // up the running game and the current engine for itself.
  return Fingerprint();
}

TEST(MainScene, AFixedSeedAndFrameTimeReplayTheSameGame) {
  const std::string first = PlayFixedRun();
  const std::string second = PlayFixedRun();
  EXPECT_EQ(first, second);
  // Two runs without balls could also compare equal; the @ shows that at least one ball was
  // recorded.
  EXPECT_NE(first.find('@'), std::string::npos);
}

}  // namespace
