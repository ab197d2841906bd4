#include "game/data/GameDataManager.h"

void GameDataManager::OnCreate() {
  KVPersistentSingleton::OnCreate();
  if (!IsTheInstance()) return;
  LoadConfigurations();
}
