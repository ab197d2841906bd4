// The gear button's panel in the shipped main scene: switches saved and obeyed at once, the quality
// choice kept, and the statistics carried from one run to the next.

#include "game/menu/SettingsPanel.h"

#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/menu/InGameMenu.h"
#include "game/menu/UpgradeButton.h"
#include "game/stats/StatisticsKeeper.h"
#include "game/support/GameWorld.h"
#include "platform/audio/AudioMixer.h"
#include "platform/device/Vibration.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"

namespace {

SettingsPanel* Panel(Platform::Engine& engine) {
  return engine.FindFirstObjectOfType<SettingsPanel>();
}

// Reads the caption from the label under the button, so the tests compare what the player sees
// rather than the setting behind it.
std::string LabelOf(const Platform::Ref<Platform::UiButton>& button) {
  return button->GetComponentInChildren<Platform::TextLabel>(true)->GetText();
}

TEST(SettingsPanel, TheGearOpensTheSwitchesWhichAreSavedAndObeyedAtOnce) {
  GameTest::GameWorld world;
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  SettingsPanel* panel = Panel(world.engine);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsOpen());
  panel->gearButton->Click();
  ASSERT_TRUE(panel->IsOpen());
  EXPECT_EQ(LabelOf(panel->soundButton), "Sound: On");

  // One click per switch, with no frame run before the checks below: caption, saved settings,
  // mixer and vibration must all have changed within the click itself.
  panel->soundButton->Click();
  panel->musicButton->Click();
  panel->vibrationButton->Click();
  EXPECT_EQ(LabelOf(panel->soundButton), "Sound: Off");
  EXPECT_EQ(LabelOf(panel->musicButton), "Music: Off");
  EXPECT_EQ(LabelOf(panel->vibrationButton), "Vibration: Off");
  const KVUserSettings saved = GameTest::GameWorld::Saved().UserSettings;
  EXPECT_FALSE(saved.Sound);
  EXPECT_FALSE(saved.Music);
  EXPECT_FALSE(saved.Vibration);
  EXPECT_EQ(Platform::AudioMixer::Volume(Platform::AudioBus::Effects), 0.0f);
  EXPECT_EQ(Platform::AudioMixer::Volume(Platform::AudioBus::Music), 0.0f);
  EXPECT_FALSE(Platform::Vibration::IsEnabled());

  panel->qualityButton->Click();
  EXPECT_EQ(LabelOf(panel->qualityButton), "Quality: Low");
  // The quality choice is read back through GamePreferences, not through the user settings that
  // hold the three switches.
  EXPECT_EQ(GamePreferences::Load().quality, GraphicsQuality::Low);

  panel->closeButton->Click();
  EXPECT_FALSE(panel->IsOpen());
}

TEST(SettingsPanel, StatisticsAreCountedShownAndKeptForTheNextRun) {
  GameTest::GameWorld world;
  // Seeded before the game loads, so the run starts with exactly one pair to merge, the two 8s,
  // and with currency that has to cover both purchases below.
  world.Seed([](GameDataStore& s) {
    s.PlayerData.currency = 500;
    s.LevelData.ballNumbers.Clear();
    for (int n : {8, 8, 2}) s.LevelData.ballNumbers.Add(n);
  });
  {
    ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
    world.engine.RunFrame();
    Game::Handles game = Game::Find();
    game.menu->addBallButton->button->Click();
    game.menu->mergeButton->button->Click();
    world.RunSeconds(8.0f);
    // A reference into the running keeper, valid only while the engine is up; the enclosing block
    // ends its use at the shutdown.
    const GameStatistics& s = StatisticsKeeper::Instance()->Statistics();
    // Slot 0 counts the added ball and slot 2 the merge, one click each.
    EXPECT_EQ(s.purchases[0], 1);
    EXPECT_EQ(s.purchases[2], 1);
    EXPECT_EQ(s.highestBall, 16) << "the merged pair of 8s";
    EXPECT_GT(s.blocksBroken, 0);
    // A lower bound, as each broken block had at least 2 hit points: 10 broken blocks mean 20
    // earned or more. Blocks that are only dented can push the total higher.
    EXPECT_GE(s.totalEarned, 2 * s.blocksBroken) << "every broken block paid its hit points";
    // The tolerance leaves room for the frame run before the clicks and for the 8 seconds being
    // made up of whole frames.
    EXPECT_NEAR(s.secondsPlayed, 8.0, 0.2);

    SettingsPanel* panel = Panel(world.engine);
    panel->gearButton->Click();
    panel->statsButton->Click();
    EXPECT_TRUE(panel->statsPanel->IsActiveSelf());
    // The search text must match the panel's spacing, two blanks between name and value.
    EXPECT_NE(panel->statsText->GetText().find("Highest ball  16"), std::string::npos)
        << panel->statsText->GetText();
    EXPECT_NE(panel->statsText->GetText().find("Merges  1"), std::string::npos);
    world.engine.Shutdown();  // the keeper writes what it has as it goes
  }
  // Read from storage after the shutdown, while the world is still in scope and its data folder
  // therefore still exists.
  const GameStatistics stored = GameStatistics::Load();
  EXPECT_EQ(stored.purchases[0], 1);
  EXPECT_EQ(stored.highestBall, 16);
  EXPECT_NEAR(stored.secondsPlayed, 8.0, 0.2);
}

}  // namespace
