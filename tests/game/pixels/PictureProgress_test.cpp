// A restart resumes the picture where it was: the same blocks broken, the same hit points left.

#include "game/pixels/PictureProgress.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>

#include "engine/health/Health.h"
#include "game/Game.h"
#include "game/pixels/LevelManager.h"
#include "game/pixels/PixelBlock.h"
#include "game/support/GameWorld.h"
#include "platform/scene/Time.h"
#include "tools/save/KVBinaryStream.h"
#include "tools/save/KVSaveFile.h"

namespace {

using Files = std::map<std::string, std::vector<std::uint8_t>>;

// Hit points by block index of the blocks in play.
std::map<int, int> LiveBlocks(Platform::Engine& engine) {
  std::vector<PixelBlock*> blocks;
  // A broken block is left out rather than entered with 0, so the map's size is the number of
  // blocks still standing and two maps are equal only when the same blocks stand with the same hit
  // points.
  engine.FindObjectsOfType(blocks);
  std::map<int, int> live;
  for (const PixelBlock* block : blocks) {
    if (block->BlockHealth->CurrentHealth > 0) live[block->PixelIndex] = block->BlockHealth->CurrentHealth;
  }
  return live;
}

// Copies the bytes into memory, so the result can outlive the world that owns the folder and be
// written into another world's folder. Call it while that world still exists.
Files SaveFiles(const TestSupport::TempDataDir& dir) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.SaveFolder()))
    files[entry.path().filename().string()] = TestSupport::ReadBytes(entry.path());
  return files;
}

// Has to run before Game::Load, which picks the saved state up. It overwrites files of the same
// name but removes none, so a file is missing only if the target folder never had it.
void Restore(const TestSupport::TempDataDir& dir, const Files& files) {
  for (const auto& [name, bytes] : files) TestSupport::WriteBytes(dir.SaveFolder() / name, bytes);
}

// The second picture, with balls that dent its blocks quickly and break some.
void SeedSecondPicture(GameDataStore& s) {
  s.LevelData.ArtLevel = 1;
  s.LevelData.ballNumbers.Clear();
  for (int number : {2, 2, 2, 8, 8}) s.LevelData.ballNumbers.Add(number);
  s.LevelData.SpeedUpLevel = 4;
}

// Plays the second picture (4 hit points a block) until some blocks are broken and some are
// dented, then leaves: what the run left in its save folder, and the blocks as they stood.
Files PlayUntilDented(std::map<int, int>& live) {
  GameTest::GameWorld world;
  world.Seed(SeedSecondPicture);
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
  // Broken blocks are already absent from the map, so a value under 4 here means a block that was
  // hit and survived.
  for (const auto& [index, hp] : before) dented += hp < 4 ? 1 : 0;
  // This check and the next keep the comparison meaningful: with an untouched picture, a restart
  // that ignored the progress file would pass as well.
  ASSERT_LT(before.size(), static_cast<std::size_t>(whole)) << "some blocks broken";
  ASSERT_GT(dented, 0) << "some blocks hit but not broken";

  GameTest::GameWorld world;
  Restore(world.dataDir, files);
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  EXPECT_EQ(LiveBlocks(world.engine), before);
  Game::Handles game = Game::Find();
  // The goal stays at the full count of the picture, broken blocks included, while BlocksLeft
  // counts those still standing. With 100 blocks left, the goal would still be 132.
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
      // Kept where it is until the next save of the progress, which keeps it aside.
      const auto folder = world.dataDir.SaveFolder();
      EXPECT_TRUE(std::filesystem::exists(folder / (name + ".unreadable")) ||
                  TestSupport::ReadBytes(folder / name) == TestSupport::Bytes(*c.content))
          << "the broken file is kept";
    }
  }
}

// A block resumes with at most the hit points the picture gives its blocks, whatever the file says.
TEST(PictureProgress, HitPointsAboveThePicturesAreHeldAtThemWithOneLine) {
  std::map<int, int> before;
  Files files = PlayUntilDented(before);
  const std::string name(PictureProgress::FileName);
  std::string error;
  auto progress =
      PictureProgress::FromJson(nlohmann::json::parse(files[name].begin(), files[name].end()), error);
  ASSERT_TRUE(progress) << error;
  int raised = 0;
  for (std::int32_t& hp : progress->hitPoints)
    if (hp > 0 && raised < 5) {
      hp = 1000000000;
      ++raised;
    }
  std::string text;
  progress->WriteText(text);
  files[name] = TestSupport::Bytes(text);
  GameTest::GameWorld world;
  Restore(world.dataDir, files);
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  const std::map<int, int> live = LiveBlocks(world.engine);
  EXPECT_EQ(live.size(), before.size());
  for (const auto& [index, hp] : live) ASSERT_LE(hp, 4) << index;
  EXPECT_TRUE(world.log.Contains(Platform::LogLevel::Warning,
                                 "5 blocks of hitPoints are out of range (the largest is 4)"));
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
  // Only fewer than 132 is asked for, not equality with `before`: the companion holds an earlier
  // save, which may lack the last hits.
  EXPECT_LT(live.size(), 132u) << "the previous version still had broken blocks";
  EXPECT_TRUE(world.log.Contains(Platform::LogLevel::Warning, "cannot be read"));
}

// Hit points by block index as the progress file holds them (the blocks left in play).
std::map<int, int> FileBlocks(const TestSupport::TempDataDir& dir, std::string* picture = nullptr) {
  std::string error;
  const std::vector<std::uint8_t> bytes =
      TestSupport::ReadBytes(dir.SaveFolder() / std::string(PictureProgress::FileName));
  // The parse throws on text that is not JSON, so callers must make sure that a complete file
  // exists first.
  auto progress = PictureProgress::FromJson(nlohmann::json::parse(bytes.begin(), bytes.end()), error);
  // An ASSERT cannot be used in a function that returns a value, hence the EXPECT followed by an
  // early return of an empty map.
  EXPECT_TRUE(progress) << error;
  std::map<int, int> live;
  if (!progress) return live;
  if (picture != nullptr) *picture = progress->picture;
  // The position in the list is the block's index, and zeros are skipped to match LiveBlocks: {0,
  // 8, 8, 0, 1} becomes 1→8, 2→8, 4→1.
  for (std::size_t i = 0; i < progress->hitPoints.size(); ++i)
    if (progress->hitPoints[i] > 0) live[static_cast<int>(i)] = progress->hitPoints[i];
  return live;
}

// The text is the progress's JSON with the hit points in fixed-width fields that can be rewritten
// in place: each field reads back as its block's hit points and none crosses a 4 KiB page.
TEST(PictureProgress, TheTextIsTheJsonOfTheProgressInFieldsThatCanChangeInPlace) {
  struct Case {
    const char* what;
    PictureProgress progress;
  };
  auto make = [](std::int32_t level, std::string name, std::vector<std::int32_t> points) {
    PictureProgress p;
    p.artLevel = level;
    p.picture = std::move(name);
    p.hitPoints = std::move(points);
    return p;
  };
  const Case cases[] = {
      {"no blocks", make(0, "heart", {})},
      {"ordinary", make(3, "cherry", {0, 8, 8, 0, 1, 2147483647})},
      {"negative level", make(INT_MIN, "x", {0})},
      {"quotes, controls and UTF-8", make(7, "a \"b\" \\ c\n\t\x01 \xC3\xA9\xE2\x82\xAC", {5})},
      {"not UTF-8", make(1, "bad \xFF name", {1, 0})},
      {"a large picture", make(40, "big", std::vector<std::int32_t>(5000, 82))},
  };
  std::string text = "left over from an earlier save, longer than some of the texts";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureProgress::TextLayout layout = c.progress.WriteText(text);
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(c.progress.ToJson().dump(
                                               -1, ' ', false, nlohmann::json::error_handler_t::replace)));
    ASSERT_GE(layout.fieldWidth, 2u);
    EXPECT_EQ(4096 % layout.fieldWidth, 0u);
    EXPECT_EQ(layout.firstField % layout.fieldWidth, 0u);
    for (std::size_t i = 0; i < c.progress.hitPoints.size(); ++i) {
      const std::string field = text.substr(layout.firstField + i * layout.fieldWidth, layout.fieldWidth);
      EXPECT_EQ(std::stoll(field), c.progress.hitPoints[i]) << i;
      char rewritten[16];
      ASSERT_TRUE(c.progress.WriteField(i, layout, rewritten));
      EXPECT_EQ(std::string(rewritten, layout.fieldWidth), field);
    }
  }
  // A value wider than the fields it was laid out in does not fit them.
  PictureProgress p = make(1, "first", {2, 2});
  const PictureProgress::TextLayout layout = p.WriteText(text);
  p.hitPoints[1] = 100;
  char field[16];
  EXPECT_FALSE(p.WriteField(1, layout, field));
}

// The file follows the blocks frame by frame through hits and deaths, over a picture completing
// and into the next one, and a restart resumes exactly the blocks it names.
TEST(PictureProgress, TheFileFollowsEveryHitAndDeathAcrossAPictureCompletingAndARestart) {
  // Declared outside the inner block because they carry the result over to the second world, which
  // is created after the first one is destroyed.
  std::map<int, int> lastLive;
  Files files;
  {
    GameTest::GameWorld world;
    world.Seed([](GameDataStore& s) {
      s.LevelData.ArtLevel = 0;
      s.LevelData.ballNumbers.Clear();
      for (int i = 0; i < 12; ++i) s.LevelData.ballNumbers.Add(64);
      s.LevelData.SpeedUpLevel = 5;
    });
    // The first picture with three blocks left, so it completes within the run.
    PictureProgress nearlyDone;
    nearlyDone.picture = "heart";
    nearlyDone.hitPoints.assign(140, 0);
    // Three of 140 blocks stand, among them the last index, 139, so an off-by-one in the list's
    // length would show.
    nearlyDone.hitPoints[3] = nearlyDone.hitPoints[70] = nearlyDone.hitPoints[139] = 2;
    // Saved before Game::Load so that loading finds it as an earlier run's progress.
    ASSERT_TRUE(nearlyDone.Save());
    ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
    Game::Handles game = Game::Find();
    int checked = 0, checkedAfter = 0;
    bool completed = false;
    // Runs at most 1200 frames, which is 20 seconds, and stops early once 60 frames have been
    // checked after the first picture completed.
    for (int frame = 0; frame < 60 * 20 && checkedAfter < 60; ++frame) {
      world.engine.RunFrame();
      if (game.level->PictureName() != "heart") completed = true;
      const auto path = world.dataDir.SaveFolder() / std::string(PictureProgress::FileName);
      if (!std::filesystem::exists(path)) continue;
      std::string picture;
      const std::map<int, int> inFile = FileBlocks(world.dataDir, &picture);
      // Before the next picture's first hit, the file still holds the completed one.
      if (picture != game.level->PictureName()) continue;
      lastLive = LiveBlocks(world.engine);
      ASSERT_EQ(inFile, lastLive) << "frame " << frame;
      // The list has one entry per block of the picture, broken ones included as zeros, so its
      // length is the goal and not the number left.
      ASSERT_EQ(game.level->CurrentProgress().hitPoints.size(), static_cast<std::size_t>(game.level->goal));
      ++checked;
      if (completed) ++checkedAfter;
    }
    ASSERT_TRUE(completed) << "the first picture completes";
    // Also proves that the loop ended on a checked frame and not on the frame limit. The files
    // copied below therefore belong to the same frame as lastLive.
    ASSERT_GE(checkedAfter, 60) << checked;
    ASSERT_LT(lastLive.size(), static_cast<std::size_t>(game.level->goal)) << "the next picture is dented";
    files = SaveFiles(world.dataDir);
  }
  GameTest::GameWorld world;
  Restore(world.dataDir, files);
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
  EXPECT_EQ(LiveBlocks(world.engine), lastLive);
}

// What a game killed at this moment would restart with: the currency on disk, and the damage the
// progress file holds dealt to the second picture (4 hit points a block, 132 blocks).
struct OnDisk {
  std::int64_t currency = 0;
  std::int64_t damage = 0;
};
const TestSupport::TempDataDir* diskDir = nullptr;
OnDisk worstSeen;
std::int64_t worstExcess = 0;
int moments = 0;

OnDisk ReadDisk() {
  namespace KVSaveFile = Korvane::Tools::KVSaveFile;
  OnDisk disk;
  const auto player = KVSaveFile::Read((diskDir->SaveFolder() / "ZentrovanPlayerData").string());
  if (player.status == KVSaveFile::ReadResult::Status::Read)
    disk.currency = std::get<KVPlayerData>(Korvane::Tools::KVBinaryStream::Read(player.bytes)).currency;
  const auto progress =
      KVSaveFile::Read((diskDir->SaveFolder() / std::string(PictureProgress::FileName)).string());
  if (progress.status == KVSaveFile::ReadResult::Status::Read) {
    std::string error;
    auto read =
        PictureProgress::FromJson(nlohmann::json::parse(progress.bytes.begin(), progress.bytes.end()), error);
    if (read)
      for (std::int32_t hp : read->hitPoints) disk.damage += 4 - hp;
  }
  return disk;
}

void LookAtDisk() {
  const OnDisk disk = ReadDisk();
  ++moments;
  if (disk.currency - disk.damage > worstExcess) {
    worstExcess = disk.currency - disk.damage;
    worstSeen = disk;
  }
}

// Every hit pays the damage the block took, so a disk that holds more currency than damage would pay
// those hits again after a restart. Looked at before every file-changing call of a run's saves, the
// moments a kill could stop it at.
TEST(PictureProgress, TheDiskNeverHoldsAPayoutBeforeTheDamageItPaidFor) {
  GameTest::GameWorld world;
  world.Seed([](GameDataStore& s) {
    SeedSecondPicture(s);
    s.PlayerData.currency = 0;
  });
  diskDir = &world.dataDir;
  worstExcess = 0;
  moments = 0;
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  Korvane::Tools::KVSaveFile::SetStepHook(&LookAtDisk);
  world.RunSeconds(4.0f);
  Korvane::Tools::KVSaveFile::SetStepHook(nullptr);
  const OnDisk end = ReadDisk();
  ASSERT_GT(end.currency, 0) << "hits were paid";
  ASSERT_LT(end.damage, 132 * 4) << "the picture is still in play";
  EXPECT_GT(moments, 20);
  EXPECT_EQ(worstExcess, 0) << "a kill would restart with " << worstSeen.currency << " paid for "
                            << worstSeen.damage << " damage";
}

}  // namespace
