#pragma once
// The game's three save records with their load and save order. GameDataManager is this store as a
// persistent component; the store itself has no engine ties, so tools and tests can use it directly.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tools/save/records/KVLevelData.h"
#include "tools/save/records/KVPlayerData.h"
#include "tools/save/records/KVSaveObject.h"
#include "tools/save/records/KVUserSettings.h"

class GameDataStore {
 public:
  static constexpr std::string_view PlayerDataFileName = "ZentrovanPlayerData";
  static constexpr std::string_view LevelDataFileName = "ZentrovanLevelData";
  static constexpr std::string_view UserSettingsFileName = "ZentrovanUserSettings";
  static constexpr std::string_view FolderName = "KVSaveLoadManager";

  /// The highest art level played: its blocks take 200,002 hit points, breakable by the balls a long
  /// game has. A record above it is played at it (block hit points saturate near the 32-bit limit).
  static constexpr std::int32_t MaxArtLevel = 100000;

  KVPlayerData PlayerData;
  KVLevelData LevelData;
  KVUserSettings UserSettings;

  /// Replaces each record with what is stored, or with its defaults when its file is missing or unreadable
  /// (each record on its own). Unreadable files are logged by the save/load manager. A level record the
  /// game cannot play is made playable, with one warning each: an art level above MaxArtLevel is held
  /// there, an empty ball list gets the one ball a new game starts with.
  void LoadConfigurations();
  /// Writes all three records, whatever changed: the level record first, then the player's and the
  /// settings, so a purchase's goods reach the disk no later than its price, with the progress writer's
  /// file between the level record and the player's. A failed write is logged
  /// and the records stay in memory; false if any of the three could not be written. Inside a
  /// SaveBatch it only notes the request (and returns true).
  bool SaveConfigurations();
  /// Notes that the records changed, to be written by the next FlushFrameSave (the game data manager
  /// calls it at the end of every frame). Inside a SaveBatch it joins the batch's save instead.
  void SaveAtFrameEnd();
  /// Writes, once, each record that changed since it was last written or loaded, if a frame-end save
  /// was asked; a record equal to what its file holds is not written. False if a write failed.
  bool FlushFrameSave();
  /// Runs `writer` at every save of the records between the level record's write and the player
  /// record's: a hit's damage reaches the disk after the art level it was dealt at and before the
  /// currency it paid, so a game killed in between never pays the same hit twice. Empty: none.
  void SetProgressWriter(std::function<void()> writer) { _progressWriter = std::move(writer); }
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
  void MakePlayable();
  // Writes `record` unless `onlyChanged` and it equals `written`; keeps what was written in `written`
  // (emptied when the write fails, so the next save tries again).
  template <class Record>
  bool WriteRecord(const Record& record, std::string_view fileName, std::optional<Record>& written,
                   bool onlyChanged);
  bool Write(bool onlyChanged);
  std::function<void()> _progressWriter;
  std::string _madePlayable;  // the warnings of the last load that changed the level record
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
