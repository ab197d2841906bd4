// The preferences are read once per run and handed to every part that needs them: the settings
// panel, the tap hint and the window's quality share one copy, and a change writes that copy.

#include "game/settings/PreferencesStore.h"

#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/menu/SettingsPanel.h"
#include "game/support/GameWorld.h"
#include "platform/ui/UiButton.h"

namespace {

TEST(PreferencesStore, TheRunReadsTheFileOnceAndWritesItsOwnCopyBack) {
  GameTest::GameWorld world;
  ASSERT_TRUE((GamePreferences{.quality = GraphicsQuality::Low, .tapHintDone = false}).Save());
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  auto* panel = world.engine.FindFirstObjectOfType<SettingsPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Quality(), GraphicsQuality::Low);

  // Changed behind the game's back: the run goes on with what it read.
  ASSERT_TRUE((GamePreferences{.quality = GraphicsQuality::Auto, .tapHintDone = true}).Save());
  panel->gearButton->Click();
  panel->qualityButton->Click();
  const GamePreferences expected{.quality = GraphicsQuality::High, .tapHintDone = false};
  EXPECT_EQ(PreferencesStore::Of(world.engine).Get(), expected);
  EXPECT_EQ(GamePreferences::Load(), expected) << "the run's copy is written, not a mix with the file";
}

}  // namespace
