#pragma once
// GameDataManager: the persistent component that owns the game's three save records for the whole
// run. It loads them when created; every other part reaches them through Instance() each time.

#include "core/singletons/KVPersistentSingleton.h"
#include "game/data/GameDataStore.h"

class GameDataManager : public Korvane::Tools::KVPersistentSingleton<GameDataManager>, public GameDataStore {
 protected:
  /// Registers as the instance (a duplicate destroys itself and loads nothing), then loads the records.
  void OnCreate() override;
};
