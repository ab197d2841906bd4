#pragma once
// The game's three save records with their load and save order. GameDataManager is this store as a
// persistent component; the store itself has no engine ties, so tools and tests can use it directly.

#include <optional>
#include <string_view>

#include "tools/save/records/KVLevelData.h"
#include "tools/save/records/KVSaveObject.h"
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
  /// Notes that the records changed, to be written by the next FlushFrameSave (the game data manager
  /// calls it at the end of every frame). Inside a SaveBatch it joins the batch's save instead.
  void SaveAtFrameEnd();
  /// Writes, once, each record that changed since it was last written or loaded, if a frame-end save
  /// was asked; a record equal to what its file holds is not written. False if a write failed.
  bool FlushFrameSave();
  /// Whether a frame-end save waits.
  bool FrameSavePending() const { return _frameSavePending; }

  /// Record file writes this store made (failed ones too) and the time they took, for benchmarks.
  struct WriteStats {
    long files = 0;
    double seconds = 0.0;
  };
  const WriteStats& Writes() const { return _writes; }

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
  // Writes `record` unless `onlyChanged` and it equals `written`; keeps what was written in `written`
  // (emptied when the write fails, so the next save tries again).
  template <class Record>
  bool WriteRecord(const Record& record, std::string_view fileName, std::optional<Record>& written,
                   bool onlyChanged);
  bool Write(bool onlyChanged);
  int _batchDepth = 0;
  bool _savePending = false;
  bool _frameSavePending = false;
  // What each file holds as far as this store knows: its last write or its load (empty when unknown).
  std::optional<KVLevelData> _writtenLevel;
  std::optional<KVPlayerData> _writtenPlayer;
  std::optional<KVUserSettings> _writtenSettings;
  // Each record as the save method takes it, copied in before a write: the copy keeps the room of
  // the record's lists, so a frame's save allocates nothing.
  Korvane::Tools::KVSaveObject _levelObject{std::in_place_type<KVLevelData>};
  Korvane::Tools::KVSaveObject _playerObject{std::in_place_type<KVPlayerData>};
  Korvane::Tools::KVSaveObject _settingsObject{std::in_place_type<KVUserSettings>};
  WriteStats _writes;
};
