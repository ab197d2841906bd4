#include "game/GameComponents.h"

#include "game/audio/AudioManager.h"
#include "game/audio/ButtonSound.h"
#include "game/balls/AddBall.h"
#include "game/balls/Ball.h"
#include "game/balls/BallsManager.h"
#include "game/data/GameDataManager.h"
#include "game/menu/InGameMenu.h"
#include "game/menu/PictureHud.h"
#include "game/menu/SettingsPanel.h"
#include "game/menu/UpgradeButton.h"
#include "game/pixels/ImageBlocksGenerator.h"
#include "game/pixels/LevelManager.h"
#include "game/pixels/PixelBlock.h"
#include "game/stats/StatisticsKeeper.h"
#include "game/upgrades/UpgradeManager.h"
#include "game/upgrades/UpgradesInfo.h"
#include "platform/data/ComponentRegistry.h"

void RegisterGameComponents(Platform::ComponentRegistry& registry) {
  registry.Register<GameDataManager>("GameDataManager");
  registry.Register<Ball>("Ball");
  registry.Register<AddBall>("AddBall");
  registry.Register<BallsManager>("BallsManager");
  registry.Register<ImageBlocksGenerator>("ImageBlocksGenerator");
  registry.Register<PixelBlock>("PixelBlock");
  registry.Register<LevelManager>("LevelManager");
  registry.Register<UpgradeManager>("UpgradeManager");
  registry.Register<InGameMenu>("InGameMenu");
  registry.Register<UpgradeButton>("UpgradeButton");
  registry.Register<AudioManager>("AudioManager");
  registry.Register<ButtonSound>("ButtonSound");
  registry.Register<StatisticsKeeper>("StatisticsKeeper");
  registry.Register<PictureHud>("PictureHud");
  registry.Register<SettingsPanel>("SettingsPanel");
  registry.RegisterDataAsset<UpgradesInfo>("UpgradesInfo");
  GameDataManager::InstallGameDataAccess();
}
