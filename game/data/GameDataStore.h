#pragma once
// The game's three save records with their load and save order. GameDataManager is this store as a
// persistent component; the store itself has no engine ties, so tools and tests can use it directly.

#include <string_view>

#include "tools/save/records/KVLevelData.h"
#include "tools/save/records/KVPlayerData.h"
#include "tools/save/records/KVUserSettings.h"

class GameDataStore {
 public:
  static constexpr std::string_view PlayerDataFileName = "ZentrovanPlayerData";
  static constexpr std::string_view LevelDataFileName = "ZentrovanLevelData";
  static constexpr std::string_view UserSettingsFileName = "ZentrovanUserSettings";
  static constexpr std::string_view FolderName = "KVSaveLoadManager";

  KVPlayerData PlayerData;
  KVLevelData LevelData;
  KVUserSettings UserSettings;

  /// Replaces each record with what is stored, or with its defaults when its file is missing or unreadable
  /// (each record on its own). Unreadable files are logged by the save/load manager.
  void LoadConfigurations();
  /// Writes all three records, whatever changed: the level record first, then the player's and the
  /// settings, so a purchase's goods reach the disk no later than its price. A failed write is logged
  /// and the records stay in memory; false if any of the three could not be written. Inside a
  /// SaveBatch it only notes the request (and returns true).
  bool SaveConfigurations();

  /// While alive, saves asked of the store wait; the outermost batch saves once as it ends, if any
  /// save was asked. Groups the changes of one purchase so no file ever holds half of it.
  class SaveBatch {
   public:
    explicit SaveBatch(GameDataStore* store);
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

   private:
    GameDataStore* _store;
  };
  /// Does nothing.
  void Initialization() {}

 private:
  bool WriteAll();
  int _batchDepth = 0;
  bool _savePending = false;
};
