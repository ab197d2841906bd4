#pragma once
// Which game runs a scene: the scene file's top-level "game" field ("balls", "arena"; see
// assets/SCHEMA.md), read before the scene loads so the game's component types can be registered
// first. A scene that names no game runs on the shared layers alone.

#include <filesystem>
#include <string>

namespace Play {

struct SceneGame {
  /// The game's name; empty when the scene names none.
  std::string game;
  /// Why the file could not be read or its field is not a game's name; empty when all is well.
  std::string error;
};

/// Reads the "game" field of the scene `scene` (a name under assetsDir/scenes or a .json path, as
/// the scene loader finds it). A file that cannot be read or parsed gives no game and no error:
/// loading it reports that, with every other problem of the file.
SceneGame ReadSceneGame(const std::filesystem::path& assetsDir, const std::string& scene);

}  // namespace Play
