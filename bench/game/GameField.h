#pragma once
// The field the game benchmarks play on: a temporary folder for the data folder and the assets,
// the shipped assets with an opaque side × side picture added, a start save with the balls, and the
// walls and spawn point laid around the picture. It replaces no operator (GameBench.h does).

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/balls/BallsManager.h"
#include "game/data/GameDataStore.h"
#include "game/pixels/ImageBlocksGenerator.h"
#include "platform/data/AssetLibrary.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace ZvBench::GameField {

namespace fs = std::filesystem;

// Blocks are 0.2 units a side.
inline constexpr float BlockSize = 0.2f;
inline constexpr const char* PictureName = "benchscale";

// A folder that removes itself; holds the data folder and the bench's assets.
struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "zv-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

// The shipped assets with one more picture: every top-level entry linked, resources copied with a
// fully opaque side × side picture PictureName added.
inline fs::path MakeAssets(const fs::path& root, int side) {
  fs::path shipped = Platform::AssetLibrary::DefaultRoot();
  fs::path assets = root / "assets";
  fs::create_directories(assets);
  for (const auto& entry : fs::directory_iterator(shipped)) {
    if (entry.path().filename() != "resources")
      fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
  }
  fs::copy(shipped / "resources", assets / "resources", fs::copy_options::recursive);
  Platform::FrameCapture picture;
  picture.width = side;
  picture.height = side;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      picture.rgba.push_back(static_cast<std::uint8_t>(x * 255 / side));
      picture.rgba.push_back(static_cast<std::uint8_t>(y * 255 / side));
      picture.rgba.push_back(160);
      picture.rgba.push_back(255);
    }
  }
  Platform::WritePng(picture,
                     (assets / "resources" / "pixel images" / (std::string(PictureName) + ".png")).string());
  return assets;
}

// Points the game's data folder into the temporary folder and saves a start there: the art level
// (its blocks have art level × 2 + 2 hit points) and the balls' numbers.
inline void WriteStart(const TempFolder& folder, int artLevel, const std::vector<std::int32_t>& balls) {
  setenv("ZENTROVAN_DATA_DIR", (folder.path / "data").c_str(), 1);
  GameDataStore save;
  save.LevelData.ArtLevel = artLevel;
  save.LevelData.ballNumbers.Clear();
  for (std::int32_t n : balls) save.LevelData.ballNumbers.Add(n);
  save.SaveConfigurations();
}

// The field of a loaded game around a side × side picture: the picture to build next, walls 1.35
// units beyond it and the balls spawning below it. False when the scene lacks one of them.
inline bool LayOut(Platform::Engine& engine, int side) {
  Game::Handles game = Game::Find();
  if (game.generator == nullptr || game.balls == nullptr) return false;
  game.generator->ImageNames = {PictureName};
  const float h = static_cast<float>(side) * BlockSize / 2.0f;
  struct Wall {
    const char* name;
    Platform::Vector3 position, scale;
  };
  for (const Wall& w : {Wall{"LeftWall", {-(h + 1.35f), -1.0f, 0.0f}, {0.5f, 2 * h + 5.2f, 2.0f}},
                        Wall{"RightWall", {h + 1.35f, -1.0f, 0.0f}, {0.5f, 2 * h + 5.2f, 2.0f}},
                        Wall{"TopWall", {0.0f, h + 1.35f, 0.0f}, {2 * h + 3.2f, 0.5f, 2.0f}},
                        Wall{"BottomWall", {0.0f, -(h + 3.35f), 0.0f}, {2 * h + 3.2f, 0.5f, 2.0f}}}) {
    Platform::SceneObject* wall = engine.FindSceneObject(w.name);
    if (wall == nullptr) return false;
    wall->GetTransform().SetPosition(w.position);
    wall->GetTransform().SetLocalScale(w.scale);
  }
  game.balls->InstantiatePosition = {0.0f, -(h + 2.1f), 0.0f};
  return true;
}

}  // namespace ZvBench::GameField
