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
