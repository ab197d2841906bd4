#include "game/data/GameDataStore.h"

#include <chrono>
#include <type_traits>

#include "platform/log/Log.h"
#include "tools/save/KVSaveLoadManager.h"

using Korvane::Tools::KVSaveLoadManager;

void GameDataStore::LoadConfigurations() {
  auto player = KVSaveLoadManager::Load<KVPlayerData>(PlayerDataFileName, FolderName);
  auto level = KVSaveLoadManager::Load<KVLevelData>(LevelDataFileName, FolderName);
  auto settings = KVSaveLoadManager::Load<KVUserSettings>(UserSettingsFileName, FolderName);
  // A record that did not load is unknown on disk (missing, unreadable, kept aside): its next
  // frame-end save writes it whatever it holds.
  _writtenLevel = level;
  _writtenPlayer = player;
  _writtenSettings = settings;
  LevelData = level ? std::move(*level) : KVLevelData{};
  MakePlayable();
  UserSettings = settings ? *settings : KVUserSettings{};
  PlayerData = player ? *player : KVPlayerData{};
}

void GameDataStore::MakePlayable() {
  std::string said;
  if (LevelData.ArtLevel > MaxArtLevel) {
    said += "[GameDataManager] ArtLevel " + std::to_string(LevelData.ArtLevel) +
            " is out of range (the largest is " + std::to_string(MaxArtLevel) +
            "); the game plays art level " + std::to_string(MaxArtLevel) + "\n";
    LevelData.ArtLevel = MaxArtLevel;
  }
  if (LevelData.ballNumbers.Count() == 0) {
    // No ball earns nothing, and nothing buys a ball: the game would stand still.
    const KVLevelData fresh;
    said += "[GameDataManager] ballNumbers is empty; the game starts with the balls of a new game\n";
    for (std::int32_t i = 0; i < fresh.ballNumbers.Count(); ++i)
      LevelData.ballNumbers.Add(fresh.ballNumbers[i]);
  }
  // The game loads its records twice at start: each change is said once.
  if (!said.empty() && said != _madePlayable) {
    for (std::size_t from = 0, end; (end = said.find('\n', from)) != std::string::npos; from = end + 1)
      Platform::Log::Warning(said.substr(from, end - from));
  }
  _madePlayable = said;
}

bool GameDataStore::SaveConfigurations() {
  if (_batchDepth > 0) {
    _savePending = true;
    return true;
  }
  return WriteAll();
}

void GameDataStore::SaveAtFrameEnd() {
  if (_batchDepth > 0) {
    _savePending = true;
    return;
  }
  _frameSavePending = true;
}

bool GameDataStore::FlushFrameSave() {
  if (!_frameSavePending) return true;
  _frameSavePending = false;
  return Write(true);
}

bool GameDataStore::WriteAll() {
  // Everything is on disk after it: a frame-end save still waiting has nothing left to write.
  _frameSavePending = false;
  return Write(false);
}

template <class Record>
bool GameDataStore::WriteRecord(const Record& record, std::string_view fileName,
                                std::optional<Record>& written, bool onlyChanged) {
  if (onlyChanged && written && *written == record) return true;
  auto start = std::chrono::steady_clock::now();
  Korvane::Tools::KVSaveObject* object = &_settingsObject;
  if constexpr (std::is_same_v<Record, KVLevelData>) object = &_levelObject;
  if constexpr (std::is_same_v<Record, KVPlayerData>) object = &_playerObject;
  std::get<Record>(*object) = record;
  bool saved = KVSaveLoadManager::Save(*object, fileName, FolderName);
  _writes.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ++_writes.files;
  if (saved) {
    written = record;
  } else {
    written.reset();
  }
  return saved;
}

bool GameDataStore::Write(bool onlyChanged) {
  // The level record holds what was bought (levels, balls, the merged number), the player record what
  // it cost: written in this order, a game killed between the two files keeps its goods. The picture's
  // damage goes between: it belongs to the art level on disk and is paid for by the currency after it.
  bool saved = WriteRecord(LevelData, LevelDataFileName, _writtenLevel, onlyChanged);
  if (_progressWriter) _progressWriter();
  saved &= WriteRecord(PlayerData, PlayerDataFileName, _writtenPlayer, onlyChanged);
  saved &= WriteRecord(UserSettings, UserSettingsFileName, _writtenSettings, onlyChanged);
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
