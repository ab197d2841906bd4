#pragma once
// GameDataManager: the persistent component that owns the game's three save records for the whole
// run. It loads them when created; every other part reaches them through Instance() each time, and
// the engine layer (the game manager) through GameDataAccess once InstallGameDataAccess() has run.

#include "core/singletons/KVPersistentSingleton.h"
#include "engine/game/GameDataAccess.h"
#include "game/data/GameDataStore.h"

class GameDataManager : public Korvane::Tools::KVPersistentSingleton<GameDataManager>,
                        public GameDataStore,
                        public Korvane::Engine::GameDataAccess {
 public:
  /// Makes GameDataAccess::Current() answer with Instance(). Called by the game layer's registration.
  static void InstallGameDataAccess();

  // GameDataAccess, over the store.
  void LoadConfigurations() override { GameDataStore::LoadConfigurations(); }
  void SaveConfigurations() override { GameDataStore::SaveConfigurations(); }
  void SaveAtFrameEnd() override { GameDataStore::SaveAtFrameEnd(); }
  KVPlayerData& GetPlayerData() override { return PlayerData; }
  KVLevelData& GetLevelData() override { return LevelData; }

 protected:
  /// Registers as the instance (a duplicate destroys itself and loads nothing), then loads the records.
  void OnCreate() override;
  /// Writes what the frame changed, after the frame's work and before it is drawn.
  void OnLateFrame() override;
  /// A frame's pending changes reach the disk when the game closes too.
  void OnDestroy() override;
  void OnApplicationQuit() override;
};
