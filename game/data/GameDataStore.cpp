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
  if (_batchDepth > 0) {
    _savePending = true;
    return true;
  }
  return WriteAll();
}

bool GameDataStore::WriteAll() {
  // The level record holds what was bought (levels, balls, the merged number), the player record what
  // it cost: written in this order, a game killed between the two files keeps its goods.
  bool saved = KVSaveLoadManager::Save(LevelData, LevelDataFileName, FolderName);
  saved &= KVSaveLoadManager::Save(PlayerData, PlayerDataFileName, FolderName);
  saved &= KVSaveLoadManager::Save(UserSettings, UserSettingsFileName, FolderName);
  return saved;
}

GameDataStore::SaveBatch::SaveBatch(GameDataStore* store) : _store(store) {
  if (_store) ++_store->_batchDepth;
}

GameDataStore::SaveBatch::~SaveBatch() {
  if (!_store || --_store->_batchDepth > 0 || !_store->_savePending) return;
  _store->_savePending = false;
  _store->WriteAll();
}
