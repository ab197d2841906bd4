#pragma once
// GameDataAccess: how the engine layer reaches the game's save records. The records' owner (the
// game data manager) lives in the game layer above, so the game layer installs a provider here and
// the game manager asks it for the current owner each time it needs the records.

#include <functional>

#include "tools/save/records/KVLevelData.h"
#include "tools/save/records/KVPlayerData.h"

namespace Korvane::Engine {

class GameDataAccess {
 public:
  virtual ~GameDataAccess() = default;

  /// Replaces the records with what is stored, or with their defaults.
  virtual void LoadConfigurations() = 0;
  /// Writes every record.
  virtual void SaveConfigurations() = 0;
  /// Asks for the changed records to be written once at the end of this frame's work, however many
  /// changes the frame brings; an owner without frames writes at once.
  virtual void SaveAtFrameEnd() { SaveConfigurations(); }
  /// The player record, valid until the next load.
  virtual KVPlayerData& GetPlayerData() = 0;
  /// The level record, valid until the next load.
  virtual KVLevelData& GetLevelData() = 0;

  /// The records' owner now, from the installed provider; nullptr when none is installed.
  static GameDataAccess* Current();
  /// Installs the provider (an empty function removes it). Called by the game layer's registration.
  static void SetProvider(std::function<GameDataAccess*()> provider);
};

}  // namespace Korvane::Engine
