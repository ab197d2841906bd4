#include "play/SceneGame.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/data/AssetLibrary.h"
#include "platform/data/SceneLoader.h"

namespace Play {

SceneGame ReadSceneGame(const std::filesystem::path& assetsDir, const std::string& scene) {
  const std::filesystem::path root = assetsDir.empty() ? Platform::AssetLibrary::DefaultRoot() : assetsDir;
  std::string label;
  const std::filesystem::path file = Platform::SceneLoader::FindFile(root, scene, &label);
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return {};
  const auto field = j.find("game");
  if (field == j.end()) return {};
  if (!field->is_string() || field->get<std::string>().empty())
    return {.game = "", .error = label + ": game: expected the name of a game, found " + field->dump()};
  return {.game = field->get<std::string>(), .error = ""};
}

}  // namespace Play
