#include "game/GameComponents.h"

#include "game/data/GameDataManager.h"
#include "game/upgrades/UpgradeManager.h"
#include "game/upgrades/UpgradesInfo.h"
#include "platform/data/ComponentRegistry.h"

void RegisterGameComponents(Platform::ComponentRegistry& registry) {
  registry.Register<GameDataManager>("GameDataManager");
  registry.Register<UpgradeManager>("UpgradeManager");
  registry.RegisterDataAsset<UpgradesInfo>("UpgradesInfo");
  GameDataManager::InstallGameDataAccess();
}
