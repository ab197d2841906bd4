// The picture's title and completion banner in the shipped main scene.

#include "game/menu/PictureHud.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/health/Health.h"
#include "game/Game.h"
#include "game/pixels/LevelManager.h"
#include "game/pixels/PixelBlock.h"
#include "game/support/GameWorld.h"
#include "platform/ui/TextLabel.h"

namespace {

// Completes the first picture by force and follows the title through three moments: the start, the
// frame in which the banner appears, and after the banner has gone.
TEST(PictureHud, TheTitleNamesTheFinishedPictureByItsOwnNumberUntilTheNextIsBuilt) {
  GameTest::GameWorld world;
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  PictureHud* hud = world.engine.FindFirstObjectOfType<PictureHud>();
  ASSERT_NE(hud, nullptr);
  const std::string first = hud->pictureText->GetText();
  // A search that may match only at position 0 makes this a prefix check, so the name after the
  // separator is left open.
  ASSERT_EQ(first.rfind("Picture 1 \u00B7 ", 0), 0u) << first;

  std::vector<PixelBlock*> blocks;
  world.engine.FindObjectsOfType(blocks);
  // With every block dead, a single frame must be enough to bring up the banner.
  for (PixelBlock* block : blocks)
    if (block->BlockHealth) block->BlockHealth->Kill();
  world.engine.RunFrame();
  ASSERT_TRUE(hud->IsBannerShown());
  EXPECT_EQ(hud->pictureText->GetText(), first) << "the banner's picture keeps its number and name";

  world.RunSeconds(1.2f);
  ASSERT_FALSE(hud->IsBannerShown());
  const std::string second = hud->pictureText->GetText();
  const std::string name = Game::Find().level->PictureName();
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(second, PictureHud::PictureTitle(1, name));
  // Both titles are cut at the first one's separator, which leaves the number out, so a changed
  // number alone cannot pass.
  EXPECT_NE(second.substr(first.find("\u00B7")), first.substr(first.find("\u00B7"))) << "a new picture";
}

}  // namespace
