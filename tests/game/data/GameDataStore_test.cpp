// The game's three records: defaults per record, load and save order, unreadable files.

#include "game/data/GameDataStore.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "support/TempDataDir.h"

namespace fs = std::filesystem;
using TestSupport::Fixture;
using TestSupport::ReadBytes;
using TestSupport::TempDataDir;
using TestSupport::WriteBytes;

namespace {

// The folder check at the end shows that loading alone creates nothing on disk; only a save does.
TEST(GameDataStore, AFirstRunStartsFromTheDefaultsSilently) {
  TempDataDir data;
  Platform::LogCapture log;
  GameDataStore store;
  // The default is 110, so a 5 that survived the load would show that a missing file leaves memory
  // as it was instead of resetting the record.
  store.PlayerData.currency = 5;
  store.LoadConfigurations();
  EXPECT_EQ(store.PlayerData.currency, 110);
  EXPECT_EQ(store.LevelData.ballNumbers.ToVector(), std::vector<std::int32_t>{2});
  EXPECT_EQ(store.LevelData, KVLevelData{});
  EXPECT_EQ(store.UserSettings, (KVUserSettings{true, true, true}));
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_FALSE(fs::exists(data.Path() / "KVData"));
}

// The comparison with the fixtures pins the exact bytes of each file, so a change of format fails
// here even if the game could still read back what it wrote. The second half changes all three
// records and reads them into a new store.
TEST(GameDataStore, ASaveWritesAllThreeFilesAndAFreshRunReadsThemBack) {
  TempDataDir data;
  GameDataStore store;
  store.LoadConfigurations();
  ASSERT_TRUE(store.SaveConfigurations());
  EXPECT_EQ(ReadBytes(data.SaveFolder() / "ZentrovanPlayerData"), Fixture("player_default.bin"));
  EXPECT_EQ(ReadBytes(data.SaveFolder() / "ZentrovanLevelData"), Fixture("level_default.bin"));
  EXPECT_EQ(ReadBytes(data.SaveFolder() / "ZentrovanUserSettings"), Fixture("settings_default.bin"));

  store.PlayerData.currency = 4321;
  store.LevelData.ballNumbers.Add(8);
  // From the default list of one 2, adding 8 at the end and 4 at the front gives 4, 2, 8. That
  // order is neither rising nor falling, so a list that came back sorted would be noticed.
  store.LevelData.ballNumbers.Insert(0, 4);
  store.LevelData.ArtLevel = 3;
  store.UserSettings.Music = false;
  ASSERT_TRUE(store.SaveConfigurations());

  GameDataStore fresh;
  fresh.LoadConfigurations();
  EXPECT_EQ(fresh.PlayerData, store.PlayerData);
  EXPECT_EQ(fresh.LevelData.ballNumbers.ToVector(), (std::vector<std::int32_t>{4, 2, 8}));
  EXPECT_EQ(fresh.LevelData, store.LevelData);
  EXPECT_EQ(fresh.UserSettings, store.UserSettings);
  // A second read of the same files must give the same level, so loading neither uses up nor
  // alters what is on disk.
  GameDataStore again;
  again.LoadConfigurations();
  EXPECT_EQ(again.LevelData, fresh.LevelData);
}

TEST(GameDataStore, EachRecordIsDecidedOnItsOwn) {
  TempDataDir data;
  GameDataStore store;
  // 77 and 9 both differ from the defaults. The 77 must survive the loss of the other two files,
  // while the 9 goes with the deleted level file.
  store.PlayerData.currency = 77;
  store.LevelData.ArtLevel = 9;
  ASSERT_TRUE(store.SaveConfigurations());
  fs::remove(data.SaveFolder() / "ZentrovanLevelData");
  // A damaged settings file costs the settings only, and is kept for support.
  auto broken = Fixture("settings_default.bin");
  broken.resize(60);
  WriteBytes(data.SaveFolder() / "ZentrovanUserSettings", broken);

  Platform::LogCapture log;
  GameDataStore next;
  next.LoadConfigurations();
  EXPECT_EQ(next.PlayerData.currency, 77);
  EXPECT_EQ(next.LevelData, KVLevelData{});
  EXPECT_EQ(next.UserSettings, KVUserSettings{});
  EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "ZentrovanUserSettings"));
  next.LoadConfigurations();  // the game loads twice at start: one report is enough
  // The deleted level file adds no error of its own: a missing file means defaults in silence, and
  // only the damaged one is reported.
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
  // Saving writes the settings again under their usual name, so the damaged bytes have to be found
  // unchanged under the .unreadable name afterwards.
  ASSERT_TRUE(next.SaveConfigurations());
  EXPECT_EQ(ReadBytes(data.SaveFolder() / "ZentrovanUserSettings.unreadable"), broken);
}

// The game always starts playable: a level record it cannot play is made playable, said once however
// often the records are loaded, and written back as played at the next save.
TEST(GameDataStore, ALevelRecordTheGameCannotPlayIsMadePlayableWithOneLineEach) {
  // Each row gives the record as saved, the record as played and the number of warnings, one for
  // each repaired field: a bad art level together with an empty ball list makes two.
  struct Case {
    const char* what;
    std::int32_t artLevel;
    std::vector<std::int32_t> balls;
    std::int32_t playedArtLevel;
    std::vector<std::int32_t> playedBalls;
    std::size_t warnings;
  };
  // The largest art level is itself allowed: 100000 loads unchanged without a warning, while
  // 100001 and the 32-bit limit both come down to 100000. An empty ball list becomes a single 2,
  // and a list that has balls is kept as it is.
  const Case cases[] = {
      {"art level at the 32-bit limit", INT32_MAX, {16, 8, 2}, GameDataStore::MaxArtLevel, {16, 8, 2}, 1},
      {"art level just past the largest",
       GameDataStore::MaxArtLevel + 1,
       {2},
       GameDataStore::MaxArtLevel,
       {2},
       1},
      {"no ball", 3, {}, 3, {2}, 1},
      {"both", INT32_MAX, {}, GameDataStore::MaxArtLevel, {2}, 2},
      {"the largest art level", GameDataStore::MaxArtLevel, {4}, GameDataStore::MaxArtLevel, {4}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataDir data;
    {
      // The bad values go to disk as they are, because the repair belongs to loading. This store
      // has its own block and is gone before the log capture starts, so only the second store's
      // loads are counted.
      GameDataStore seed;
      seed.LevelData.ArtLevel = c.artLevel;
      seed.LevelData.ballNumbers.Clear();
      for (std::int32_t b : c.balls) seed.LevelData.ballNumbers.Add(b);
      ASSERT_TRUE(seed.SaveConfigurations());
    }
    Platform::LogCapture log;
    GameDataStore store;
    store.LoadConfigurations();
    // The file still holds the bad values at this second load, yet the number of warnings must not
    // double.
    store.LoadConfigurations();
    EXPECT_EQ(store.LevelData.ArtLevel, c.playedArtLevel);
    EXPECT_EQ(store.LevelData.ballNumbers.ToVector(), c.playedBalls);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), c.warnings);
    if (c.artLevel != c.playedArtLevel) {
      EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "ArtLevel " + std::to_string(c.artLevel) +
                                                                " is out of range (the largest is 100000)"));
    }
    store.SaveAtFrameEnd();
    ASSERT_TRUE(store.FlushFrameSave());
    GameDataStore fresh;
    fresh.LoadConfigurations();
    EXPECT_EQ(fresh.LevelData.ArtLevel, c.playedArtLevel);
  }
}

TEST(GameDataStore, AFailedSaveIsReportedAndTheRecordsStayInMemory) {
  TempDataDir data;
  // A plain file stands where the save folder's parent should be, so the folder cannot be made and
  // each of the three writes fails.
  WriteBytes(data.Path() / "KVData", TestSupport::Bytes("not a folder"));
  Platform::LogCapture log;
  GameDataStore store;
  store.PlayerData.currency = 500;
  EXPECT_FALSE(store.SaveConfigurations());
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 3u);  // all three were tried
  EXPECT_EQ(store.PlayerData.currency, 500);
}

// SaveAtFrameEnd only asks for a save; FlushFrameSave does the writing. The file count runs on
// through the whole test, so each check compares it with the total before.
TEST(GameDataStore, AFrameSaveWritesTheChangedRecordsAndRetriesAFailedOne) {
  TempDataDir data;
  GameDataStore store;
  store.LoadConfigurations();
  store.SaveAtFrameEnd();
  ASSERT_TRUE(store.FlushFrameSave());
  EXPECT_EQ(store.Writes().files, 3) << "records never loaded from a file are written, defaults or not";

  // Only the level record changes, so the count goes from 3 to 4, and asking twice before one
  // flush still writes it once.
  store.LevelData.ArtLevel = 4;
  store.SaveAtFrameEnd();
  store.SaveAtFrameEnd();
  ASSERT_TRUE(store.FlushFrameSave());
  EXPECT_EQ(store.Writes().files, 4);
  EXPECT_TRUE(store.FlushFrameSave()) << "nothing asked, nothing written";
  EXPECT_EQ(store.Writes().files, 4);

  // A write that fails leaves its record to the next frame's save.
  fs::remove_all(data.SaveFolder());
  WriteBytes(data.SaveFolder(), TestSupport::Bytes("not a folder"));
  // The currency is the only value changed before the failing flush, so the player record is the
  // one that has to be remembered as unsaved.
  store.PlayerData.currency = 7;
  store.SaveAtFrameEnd();
  {
    Platform::LogCapture log;
    EXPECT_FALSE(store.FlushFrameSave());
  }
  fs::remove(data.SaveFolder());
  // Nothing has changed since the failed flush. The 7 reaches the disk only if that failure left
  // the player record marked for writing; otherwise the fresh store would read the default 110.
  store.SaveAtFrameEnd();
  ASSERT_TRUE(store.FlushFrameSave());
  GameDataStore fresh;
  fresh.LoadConfigurations();
  EXPECT_EQ(fresh.PlayerData.currency, 7);
}

}  // namespace
