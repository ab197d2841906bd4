#include "game/data/GameDataStore.h"

#include "tools/save/KVSaveLoadManager.h"

using Korvane::Tools::KVSaveLoadManager;

void GameDataStore::LoadConfigurations() {
  auto player = KVSaveLoadManager::Load<KVPlayerData>(PlayerDataFileName, FolderName);
  auto level = KVSaveLoadManager::Load<KVLevelData>(LevelDataFileName, FolderName);
  auto settings = KVSaveLoadManager::Load<KVUserSettings>(UserSettingsFileName, FolderName);
  LevelData = level ? std::move(*level) : KVLevelData{};
  UserSettings = settings ? *settings : KVUserSettings{};
  PlayerData = player ? *player : KVPlayerData{};
}

bool GameDataStore::SaveConfigurations() {
  bool saved = KVSaveLoadManager::Save(PlayerData, PlayerDataFileName, FolderName);
  saved &= KVSaveLoadManager::Save(LevelData, LevelDataFileName, FolderName);
  saved &= KVSaveLoadManager::Save(UserSettings, UserSettingsFileName, FolderName);
  return saved;
}
