// A restart resumes the picture where it was: the same blocks broken, the same hit points left.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/health/Health.h"
#include "game/Game.h"
#include "game/pixels/LevelManager.h"
#include "game/pixels/PictureProgress.h"
#include "game/pixels/PixelBlock.h"
#include "game/support/GameWorld.h"
#include "platform/scene/Time.h"

namespace {

using Files = std::map<std::string, std::vector<std::uint8_t>>;

// Hit points by block index of the blocks in play.
std::map<int, int> LiveBlocks(Platform::Engine& engine) {
  std::vector<PixelBlock*> blocks;
  engine.FindObjectsOfType(blocks);
  std::map<int, int> live;
  for (const PixelBlock* block : blocks) {
    if (block->BlockHealth->CurrentHealth > 0) live[block->PixelIndex] = block->BlockHealth->CurrentHealth;
  }
  return live;
}

Files SaveFiles(const TestSupport::TempDataDir& dir) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.SaveFolder()))
    files[entry.path().filename().string()] = TestSupport::ReadBytes(entry.path());
  return files;
}

void Restore(const TestSupport::TempDataDir& dir, const Files& files) {
  for (const auto& [name, bytes] : files) TestSupport::WriteBytes(dir.SaveFolder() / name, bytes);
}

// Plays the second picture (4 hit points a block) until some blocks are broken and some are
// dented, then leaves: what the run left in its save folder, and the blocks as they stood.
Files PlayUntilDented(std::map<int, int>& live) {
  GameTest::GameWorld world;
  world.Seed([](GameDataStore& s) {
    s.LevelData.ArtLevel = 1;
    s.LevelData.ballNumbers.Clear();
    for (int number : {2, 2, 2, 8, 8}) s.LevelData.ballNumbers.Add(number);
    s.LevelData.SpeedUpLevel = 4;
  });
  EXPECT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.RunSeconds(6.0f);
  live = LiveBlocks(world.engine);
  return SaveFiles(world.dataDir);
}

TEST(PictureProgress, ARestartResumesThePictureWithTheSameBlocksBrokenAndTheSameHitPoints) {
  std::map<int, int> before;
  const Files files = PlayUntilDented(before);
  ASSERT_TRUE(files.count(std::string(PictureProgress::FileName)));
  const int whole = 132;
  int dented = 0;
  for (const auto& [index, hp] : before) dented += hp < 4 ? 1 : 0;
  ASSERT_LT(before.size(), static_cast<std::size_t>(whole)) << "some blocks broken";
  ASSERT_GT(dented, 0) << "some blocks hit but not broken";

  GameTest::GameWorld world;
  Restore(world.dataDir, files);
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  EXPECT_EQ(LiveBlocks(world.engine), before);
  Game::Handles game = Game::Find();
  EXPECT_EQ(game.level->goal, whole);
  EXPECT_EQ(game.level->BlocksLeft(), static_cast<int>(before.size()));
}

TEST(PictureProgress, AMissingOrBrokenProgressFileGivesAWholePicture) {
  std::map<int, int> before;
  const Files files = PlayUntilDented(before);
  const std::string name(PictureProgress::FileName);
  struct Case {
    const char* what;
    std::optional<std::string> content;  // nothing: the file is removed
  };
  const Case cases[] = {
      {"missing", std::nullopt},
      {"not JSON", "{\"artLevel\": 1, \"pic"},
      {"wrong types", R"({"artLevel": "one", "picture": "cherry", "hitPoints": [1]})"},
      {"another picture", R"({"artLevel": 1, "picture": "heart", "hitPoints": [0, 0, 1]})"},
      {"negative hit points", R"({"artLevel": 1, "picture": "cherry", "hitPoints": [-3]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameTest::GameWorld world;
    Files changed = files;
    changed.erase(name);
    changed.erase(name + ".swap");
    if (c.content) changed[name] = TestSupport::Bytes(*c.content);
    Restore(world.dataDir, changed);
    ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
    world.engine.RunFrame();
    const std::map<int, int> live = LiveBlocks(world.engine);
    EXPECT_EQ(live.size(), 132u);
    for (const auto& [index, hp] : live) ASSERT_EQ(hp, 4) << index;
    EXPECT_EQ(Game::Find().level->BlocksLeft(), 132);
    if (c.content && c.content->back() != '}') {
      EXPECT_TRUE(std::filesystem::exists(world.dataDir.SaveFolder() / (name + ".unreadable")))
          << "the broken file is kept";
    }
  }
}

TEST(PictureProgress, AnUnreadableFileFallsBackToThePreviousVersion) {
  std::map<int, int> before;
  Files files = PlayUntilDented(before);
  const std::string name(PictureProgress::FileName);
  ASSERT_TRUE(files.count(name + ".swap")) << "a second save keeps the first in the companion";
  files[name] = TestSupport::Bytes("garbage");
  GameTest::GameWorld world;
  Restore(world.dataDir, files);
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  const std::map<int, int> live = LiveBlocks(world.engine);
  EXPECT_LT(live.size(), 132u) << "the previous version still had broken blocks";
  EXPECT_TRUE(world.log.Contains(Platform::LogLevel::Warning, "cannot be read"));
}

}  // namespace
