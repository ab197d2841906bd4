/*
 * Tells a component registry what the ball game's classes are called in data, so that a scene can
 * name them. Each component gets a type name, a group and a description; PixelBlock also states a
 * component it needs beside it. Install reaches this code for an engine's registry and RegisterAll
 * for a bare one, so a single list serves both.
 */
#include "game/GameComponents.h"

#include "engine/health/Health.h"
#include "game/audio/AudioManager.h"
#include "game/audio/ButtonSound.h"
#include "game/balls/AddBall.h"
#include "game/balls/Ball.h"
#include "game/balls/BallsManager.h"
#include "game/data/GameDataManager.h"
#include "game/menu/InGameMenu.h"
#include "game/menu/PictureHud.h"
#include "game/menu/PicturesPanel.h"
#include "game/menu/SettingsPanel.h"
#include "game/menu/UpgradeButton.h"
#include "game/pixels/ImageBlocksGenerator.h"
#include "game/pixels/LevelManager.h"
#include "game/pixels/PixelBlock.h"
#include "game/stats/StatisticsKeeper.h"
#include "game/upgrades/UpgradeManager.h"
#include "game/upgrades/UpgradesInfo.h"
#include "platform/data/ComponentRegistry.h"

// The quoted names are what data refers to, as in the "type": "Health" text below, so renaming one
// breaks the files that use it, while the class behind it can be renamed freely.
void RegisterGameComponents(Platform::ComponentRegistry& registry) {
  registry.Register<GameDataManager>(
      "GameDataManager",
      {"game/data", "The persistent owner of the three save records; loads them at start."});
  registry.Register<Ball>(
      "Ball",
      {"game/balls",
       "One numbered ball: constant speed, damage equal to its number, its colour and number shown."});
  // BallsWindowed enables these when debug aids are asked for.
  registry.Register<AddBall>(
      "AddBall",
      {"game/balls", "A debug aid: the A key clones the ball template here (not counted, not saved)."});
  registry.Register<BallsManager>(
      "BallsManager",
      {"game/balls", "Owns the balls in play: creates, relaunches, re-speeds and merges them."});
  registry.Register<ImageBlocksGenerator>(
      "ImageBlocksGenerator",
      {"game/pixels", "Builds the field of blocks of a picture, one block per visible pixel."});
  // The need asks for a Health on the same object and carries the JSON that describes one. Health
  // itself is not registered in this function.
  registry.Register<PixelBlock>(
      "PixelBlock", {"game/pixels",
                     "One block of a picture: hit texts, points and the death burst from its Health.",
                     {{Platform::TypeIdOf<Korvane::Engine::Health>(), "a Health",
                       Platform::ComponentNeed::Place::Object, R"({"type": "Health"})"}}});
  registry.Register<LevelManager>(
      "LevelManager",
      {"game/pixels",
       "Sets the blocks' hit points, counts broken blocks and announces the completed picture."});
  registry.Register<UpgradeManager>("UpgradeManager",
                                    {"game/upgrades", "Prices, charges and records the three upgrades."});
  registry.Register<InGameMenu>(
      "InGameMenu", {"game/menu", "The currency label and the three upgrade buttons with their prices."});
  registry.Register<UpgradeButton>(
      "UpgradeButton",
      {"game/menu", "One upgrade button: its price, pressable only while the currency covers it."});
  registry.Register<AudioManager>("AudioManager", {"game/audio", "Plays the game's sounds by name."});
  registry.Register<ButtonSound>(
      "ButtonSound", {"game/audio", "Plays a sound by name when the button on its object is clicked."});
  registry.Register<StatisticsKeeper>(
      "StatisticsKeeper", {"game/stats", "Counts what the player does into the statistics file."});
  registry.Register<PictureHud>(
      "PictureHud", {"game/menu", "The picture's number, name and progress bar, and the completion banner."});
  // BallsWindowed looks for this panel once and then polls its quality; in a scene without one,
  // the quality option or the stored preference stays the choice.
  registry.Register<SettingsPanel>(
      "SettingsPanel",
      {"game/menu", "The gear button's panel: sound, music, vibration, quality and statistics."});
  registry.Register<PicturesPanel>(
      "PicturesPanel",
      {"game/menu", "The settings' list of the player's own pictures, each switched on or off."});
  registry.RegisterDataAsset<UpgradesInfo>("UpgradesInfo");
  // Takes no registry, so it is not bound to the one filled here; it runs again with each
  // registration and has to bear being repeated.
  GameDataManager::InstallGameDataAccess();
}
