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

TEST(GameDataStore, AFirstRunStartsFromTheDefaultsSilently) {
  TempDataDir data;
  Platform::LogCapture log;
  GameDataStore store;
  // Shows that loading without a file replaces what is in memory: the 5 gives way to the default
  // of 110.
  store.PlayerData.currency = 5;
  store.LoadConfigurations();
  EXPECT_EQ(store.PlayerData.currency, 110);
  EXPECT_EQ(store.LevelData.ballNumbers.ToVector(), std::vector<std::int32_t>{2});
  EXPECT_EQ(store.LevelData, KVLevelData{});
  EXPECT_EQ(store.UserSettings, (KVUserSettings{true, true, true}));
  EXPECT_TRUE(log.Entries().empty());
  // Loading alone creates no folder on disk.
  EXPECT_FALSE(fs::exists(data.Path() / "KVData"));
}

TEST(GameDataStore, ASaveWritesAllThreeFilesAndAFreshRunReadsThemBack) {
  TempDataDir data;
  GameDataStore store;
  store.LoadConfigurations();
  ASSERT_TRUE(store.SaveConfigurations());
  // Compared byte for byte with stored samples, so any change to the file format or to a default
  // value shows up here.
  EXPECT_EQ(ReadBytes(data.SaveFolder() / "ZentrovanPlayerData"), Fixture("player_default.bin"));
  EXPECT_EQ(ReadBytes(data.SaveFolder() / "ZentrovanLevelData"), Fixture("level_default.bin"));
  EXPECT_EQ(ReadBytes(data.SaveFolder() / "ZentrovanUserSettings"), Fixture("settings_default.bin"));

  store.PlayerData.currency = 4321;
  store.LevelData.ballNumbers.Add(8);
  // The list goes from {2} to {2, 8} and then {4, 2, 8}. Order is part of the record, and loading
  // must replace the default 2 in the new store, not add to it.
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
  GameDataStore again;
  again.LoadConfigurations();
  EXPECT_EQ(again.LevelData, fresh.LevelData);
}

TEST(GameDataStore, EachRecordIsDecidedOnItsOwn) {
  TempDataDir data;
  GameDataStore store;
  store.PlayerData.currency = 77;
  store.LevelData.ArtLevel = 9;
  ASSERT_TRUE(store.SaveConfigurations());
  fs::remove(data.SaveFolder() / "ZentrovanLevelData");
  // A damaged settings file costs the settings only, and is kept for support.
  auto broken = Fixture("settings_default.bin");
  // Cut short so that the settings can't be read. The player file stays intact and the level file
  // is gone, which gives each record a different fate in one load.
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
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
  ASSERT_TRUE(next.SaveConfigurations());
  // The new save doesn't cost the damaged data: its exact bytes remain under the second name.
  EXPECT_EQ(ReadBytes(data.SaveFolder() / "ZentrovanUserSettings.unreadable"), broken);
}

TEST(GameDataStore, AFailedSaveIsReportedAndTheRecordsStayInMemory) {
  TempDataDir data;
  // A plain file takes the place of the folder, so no record can be written below it.
  WriteBytes(data.Path() / "KVData", TestSupport::Bytes("not a folder"));
  Platform::LogCapture log;
  GameDataStore store;
  store.PlayerData.currency = 500;
  EXPECT_FALSE(store.SaveConfigurations());
  // The first failure doesn't stop the save from trying the other two records.
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 3u);  // all three were tried
  EXPECT_EQ(store.PlayerData.currency, 500);
}

TEST(GameDataStore, AFrameSaveWritesTheChangedRecordsAndRetriesAFailedOne) {
  TempDataDir data;
  GameDataStore store;
  store.LoadConfigurations();
  store.SaveAtFrameEnd();
  ASSERT_TRUE(store.FlushFrameSave());
  EXPECT_EQ(store.Writes().files, 3) << "records never loaded from a file are written, defaults or not";

  store.LevelData.ArtLevel = 4;
  // Two requests before one flush count as one, and only the level record differs from its file,
  // so the total goes from 3 to 4.
  store.SaveAtFrameEnd();
  store.SaveAtFrameEnd();
  ASSERT_TRUE(store.FlushFrameSave());
  EXPECT_EQ(store.Writes().files, 4);
  EXPECT_TRUE(store.FlushFrameSave()) << "nothing asked, nothing written";
  EXPECT_EQ(store.Writes().files, 4);

  // A write that fails leaves its record to the next frame's save.
  fs::remove_all(data.SaveFolder());
  // Blocks the save folder with a file of the same name, so the next flush fails.
  WriteBytes(data.SaveFolder(), TestSupport::Bytes("not a folder"));
  store.PlayerData.currency = 7;
  store.SaveAtFrameEnd();
  {
    Platform::LogCapture log;
    EXPECT_FALSE(store.FlushFrameSave());
  }
  fs::remove(data.SaveFolder());
  // The currency hasn't changed since the failed flush. It is written now only because the store
  // still counts that record as unsaved, and a new store then reads 7.
  store.SaveAtFrameEnd();
  ASSERT_TRUE(store.FlushFrameSave());
  GameDataStore fresh;
  fresh.LoadConfigurations();
  EXPECT_EQ(fresh.PlayerData.currency, 7);
}

}  // namespace
