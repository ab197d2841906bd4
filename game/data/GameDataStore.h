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
  /// Writes all three records (player, level, settings), whatever changed. A failed write is logged and
  /// the records stay in memory; false if any of the three could not be written.
  bool SaveConfigurations();
  /// Does nothing.
  void Initialization() {}
};
