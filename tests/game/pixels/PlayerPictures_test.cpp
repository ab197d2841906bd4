// The player's own pictures: read from the data folder's Pictures folder (or named on the command
// line), reduced to a playable size with their colours, refused with one line when they cannot be
// played, played after the shipped pictures, and switched off in the settings' list.

#include "game/pixels/PlayerPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/events/GameEvent.h"
#include "game/Game.h"
#include "game/menu/PicturesPanel.h"
#include "game/menu/SettingsPanel.h"
#include "game/pixels/ImageBlocksGenerator.h"
#include "game/pixels/LevelManager.h"
#include "game/support/GameWorld.h"
#include "platform/render/Screenshot.h"
#include "platform/resources/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"

namespace {

namespace fs = std::filesystem;
using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;

// A picture drawn `scale` times larger than its w × h cells: a red cell and a blue one in turn, with
// the border cells transparent.
void WritePicture(const fs::path& file, int w, int h, int scale) {
  Platform::FrameCapture capture;
  capture.width = w * scale;
  capture.height = h * scale;
  // Four bytes a pixel. The sizes are widened before multiplying so that the product is not
  // computed in int.
  capture.rgba.resize(static_cast<std::size_t>(capture.width) * static_cast<std::size_t>(capture.height) * 4);
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      // Integer division maps pixels to cells: at scale 5, x from 0 to 4 is cell 0 and x = 5
      // starts cell 1.
      const int cx = x / scale, cy = y / scale;
      const bool border = cx == 0 || cy == 0 || cx == w - 1 || cy == h - 1;
      // Rows follow one another from y = 0, so the pixel's first byte is at (y * width + x) * 4.
      std::uint8_t* p = &capture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(capture.width) +
                                       static_cast<std::size_t>(x)) *
                                      4];
      // Neighbouring cells differ strongly in red and blue, so a mix of the two would match
      // neither colour and show up in the test of the reduced picture.
      const bool red = (cx + cy) % 2 == 0;
      p[0] = red ? 220 : 20;
      p[1] = 30;
      p[2] = red ? 40 : 230;
      // Only the alpha marks the border; its pixels still carry a red or blue colour.
      p[3] = border ? 0 : 255;
    }
  }
  fs::create_directories(file.parent_path());
  // A failed ASSERT leaves only this helper, which must return void for it; the calling test goes
  // on and fails at its own checks.
  ASSERT_TRUE(Platform::WritePng(capture, file.string()));
}

// Counts the pixels whose alpha, the fourth byte of each, is not zero, so a partly transparent
// pixel counts as a block too.
int OpaqueBlocks(const Platform::Image& image) {
  int n = 0;
  for (std::size_t i = 3; i < image.Pixels32().size(); i += 4) n += image.Pixels32()[i] != 0;
  return n;
}

TEST(PlayerPictures, ALargePictureIsReducedToAtMostSixtyFourBlocksASideKeepingItsColours) {
  TestSupport::TempDataDir data;
  WritePicture(data.Path() / "big.png", 80, 40, 5);  // 400 × 200 pixels
  auto image = PlayerPictures::LoadFile(data.Path() / "big.png");
  ASSERT_NE(image, nullptr);
  // 400 pixels in cells of 6 would give 67 blocks, above the limit of 64. Cells of 7 give 400 / 7
  // = 57.1, rounded up to 58, and 200 / 7 = 28.6, rounded up to 29.
  EXPECT_EQ(image->Width(), 58);  // cells of 7 pixels
  EXPECT_EQ(image->Height(), 29);
  for (std::size_t i = 0; i < image->Pixels32().size(); i += 4) {
    const auto* p = &image->Pixels32()[i];
    if (p[3] == 0) continue;
    const bool red = p[0] == 220 && p[1] == 30 && p[2] == 40;
    const bool blue = p[0] == 20 && p[1] == 30 && p[2] == 230;
    EXPECT_TRUE(red || blue) << "a colour of the picture, never a blend";
  }
  EXPECT_GT(OpaqueBlocks(*image), 0);
  // Compared with the full 58 * 29 = 1682 cells, as the exact count depends on how the 7-pixel
  // cells fall across the 5-pixel border.
  EXPECT_LT(OpaqueBlocks(*image), 58 * 29) << "the transparent border is no block";

  WritePicture(data.Path() / "small.png", 12, 10, 1);
  auto small = PlayerPictures::LoadFile(data.Path() / "small.png");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->Width(), 12) << "a small picture is played as it is";
  // 12 by 10 cells less one border cell on each side leaves 10 * 8 = 80 blocks.
  EXPECT_EQ(OpaqueBlocks(*small), 10 * 8);
}

TEST(PlayerPictures, ABrokenOrHostileFileIsRefusedWithOneLine) {
  TestSupport::TempDataDir data;
  std::ofstream(data.Path() / "text.png") << "not a picture at all";
  // A PNG header claiming 100000 × 100000 pixels, with nothing behind it.
  const unsigned char huge[] = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0, 0,
                                13,   'I',  'H', 'D', 'R',  0,    1,    0x86, 0xa0, 0, 1,
                                0x86, 0xa0, 8,   6,   0,    0,    0,    0,    0,    0, 0};
  // Binary mode keeps the line-end bytes of the header unchanged, and the explicit size is needed
  // because the data contains zero bytes.
  std::ofstream(data.Path() / "huge.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(huge), sizeof huge);
  // 4 * 4 pixels of 4 bytes, all zero: a valid PNG that is fully transparent and so has no block
  // to play.
  Platform::FrameCapture clear{4, 4, std::vector<std::uint8_t>(64, 0)};
  ASSERT_TRUE(Platform::WritePng(clear, (data.Path() / "clear.png").string()));
  fs::create_directories(data.Path() / "folder.png");
  for (const char* name : {"text.png", "huge.png", "clear.png", "folder.png", "missing.png"}) {
    // A new capture for each file, so the count of one line below belongs to this file alone. The
    // count is asserted before the first entry is read.
    Platform::LogCapture log;
    EXPECT_EQ(PlayerPictures::LoadFile(data.Path() / name), nullptr) << name;
    ASSERT_EQ(log.Entries().size(), 1u) << name;
    EXPECT_EQ(log.Entries()[0].level, Platform::LogLevel::Error);
    EXPECT_NE(log.Entries()[0].message.find(name), std::string::npos) << log.Entries()[0].message;
  }
}

TEST(PlayerPictures, TheyPlayAfterTheShippedPicturesUntilSwitchedOffInTheSettings) {
  GameTest::GameWorld world;
  // Both files must be in place before the game loads, since the list is checked after the first
  // frame with no further reading asked for.
  WritePicture(world.dataDir.Path() / "Pictures" / "mine.png", 20, 16, 8);
  std::ofstream(world.dataDir.Path() / "Pictures" / "broken.png") << "oops";
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  Game::Handles game = Game::Find();
  ASSERT_EQ(game.generator->PlayerPictureList().size(), 1u)
      << "the broken file was left out, the game went on";
  const std::size_t shipped = game.generator->ImageNames.size();
  EXPECT_EQ(game.generator->SequenceLength(), shipped + 1);

  // Art levels count from zero, so the shipped count is the first index past the shipped pictures:
  // with 10 of them, 0 to 9 are shipped and 10 is the player's. It has to be set before the event,
  // which builds the picture for the current level.
  game.data->LevelData.ArtLevel = static_cast<std::int32_t>(shipped);
  GameEvent::Trigger(GameEventTypes::LoadNewArt);
  EXPECT_EQ(game.level->PictureName(), "mine");
  // Measured on the picture as loaded, because the 160 by 128 pixel file is reduced first and its
  // drawn cells do not give the block count.
  EXPECT_EQ(game.generator->NumberOfBlocks, OpaqueBlocks(*game.generator->PlayerPictureList()[0].image));

  auto* panel = world.engine.FindFirstObjectOfType<PicturesPanel>();
  ASSERT_NE(panel, nullptr);
  // The pictures list is reached through the settings panel, so the gear is clicked before the
  // list's own button.
  world.engine.FindFirstObjectOfType<SettingsPanel>()->gearButton->Click();
  panel->openButton->Click();
  ASSERT_TRUE(panel->IsOpen());
  ASSERT_EQ(panel->Rows().size(), 1u);
  // Looks the row up again at each call, so the text read after a click is the current one.
  const auto label = [&] {
    return panel->Rows()[0]->GetComponentInChildren<Platform::TextLabel>(true)->GetText();
  };
  EXPECT_EQ(label(), "mine: On");
  panel->Rows()[0]->Click();
  EXPECT_EQ(label(), "mine: Off");
  // The switched-off set is keyed by the name without its extension, as shown in the row.
  EXPECT_EQ(PlayerPictures::SwitchedOff().count("mine"), 1u) << "kept in the game's own file";
  panel->closeButton->Click();

  // The test leaves the art level at the shipped count, which is now one past the end of the
  // shorter sequence, and expects play to start over at the first shipped picture.
  GameEvent::Trigger(GameEventTypes::LoadNewArt);
  EXPECT_EQ(game.generator->SequenceLength(), shipped);
  EXPECT_EQ(game.level->PictureName(), game.generator->ImageNames[0])
      << "switched off: the shipped ones only";
}

}  // namespace
