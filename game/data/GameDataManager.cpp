/*
 * Runs the store's load at creation and its pending frame-end save from three later hooks, for the
 * registered instance only.
 */
#include "game/data/GameDataManager.h"

void GameDataManager::InstallGameDataAccess() {
  Korvane::Engine::GameDataAccess::SetProvider(
      []() -> Korvane::Engine::GameDataAccess* { return Instance(); });
}

void GameDataManager::OnCreate() {
  KVPersistentSingleton::OnCreate();
  if (!IsTheInstance()) return;
  GameDataStore::LoadConfigurations();
}

void GameDataManager::OnLateFrame() {
  if (IsTheInstance()) FlushFrameSave();
}

void GameDataManager::OnDestroy() {
  if (IsTheInstance()) FlushFrameSave();
}

void GameDataManager::OnApplicationQuit() {
  // After OnDestroy or OnApplicationQuit has flushed, the other writes nothing unless a new save
  // was requested.
  if (IsTheInstance()) FlushFrameSave();
}
