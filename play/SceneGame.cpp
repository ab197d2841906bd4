#include "play/SceneGame.h"

#include <nlohmann/json.hpp>

#include "platform/data/AssetLibrary.h"
#include "platform/data/SceneLoader.h"
#include "platform/device/RegularFile.h"

namespace Play {

SceneGame ReadSceneGame(const std::filesystem::path& assetsDir, const std::string& scene) {
  const std::filesystem::path root = assetsDir.empty() ? Platform::AssetLibrary::DefaultRoot() : assetsDir;
  std::string label;
  const std::filesystem::path file = Platform::SceneLoader::FindFile(root, scene, &label);
  // A missing file is the scene loader's to report; one that is not a small regular file is refused
  // here, before anything waits on it or reads it whole.
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return {};
  std::string text, error;
  if (!Platform::RegularFile::Read(file.string(), Platform::SceneLoader::MaxFileSize, text, error))
    return {.game = "", .error = label + ": cannot be read (" + error + ")"};
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return {};
  const auto field = j.find("game");
  if (field == j.end()) return {};
  if (!field->is_string() || field->get<std::string>().empty())
    return {.game = "", .error = label + ": game: expected the name of a game, found " + field->dump()};
  return {.game = field->get<std::string>(), .error = ""};
}

}  // namespace Play
