// Every data file the project ships loads without a problem. New files are picked up on their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "arena/ArenaComponents.h"
#include "game/GameComponents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/graphics/Material.h"
#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Engine.h"
#include "play/PlayEngine.h"

namespace {

namespace fs = std::filesystem;

// Every layer's component types, both games' too: a template of either game may name any of them.
void RegisterEverything(Platform::ComponentRegistry& registry) {
  Play::RegisterSharedComponents(registry);
  RegisterGameComponents(registry);
  Arena::RegisterArenaComponents(registry);
}

// A file that cannot be opened gives an empty string rather than an error; the JSON parses below
// then reject it, since empty text is not valid JSON.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ShippedAssets, EveryJsonFileLoads) {
  fs::path root = ZV_ASSETS_DIR;
  // Stops here on a missing folder, because the directory iterator below would throw on it.
  ASSERT_TRUE(fs::is_directory(root)) << root;
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    fs::path rel = fs::relative(entry.path(), root);
    // The first part of the relative path picks the loader, so scenes/a/b.json is still checked as
    // a scene. A file directly under the root yields its own name and falls to the plain JSON
    // check at the end.
    std::string folder = rel.begin()->string();
    std::string label = rel.generic_string();
    std::string text = Read(entry.path());
    // A new engine for each file, so component types and the asset root are set up again before
    // any loader runs.
    Platform::Engine engine;
    RegisterEverything(Platform::GetRegistry(engine));
    Platform::GetAssets(engine).SetRoot(root);
    Platform::LoadErrors errors;
    bool ok = false;
    if (folder == "scenes") {
      ok = Platform::SceneLoader::Validate(engine, text, label, errors);
    } else if (folder == "templates") {
      ok = Platform::SceneLoader::ReadTemplate(Platform::GetAssets(engine), text, label, errors) != nullptr;
    } else if (folder == "materials") {
      ok = Platform::GetAssets(engine).Read(Platform::Material::KindName, text, label, errors) != nullptr;
    } else if (folder == "data") {
      // With exceptions off, bad JSON comes back as a discarded value. That is not an object, so
      // it takes the else branch and is reported there.
      auto json = nlohmann::json::parse(text, nullptr, false);
      if (json.is_object() && json.contains("type")) {
        ok =
            Platform::SceneLoader::ReadDataAsset(Platform::GetAssets(engine), text, label, errors) != nullptr;
      } else {
        // A plain document read by its own layer (such as the sound list): it must be valid JSON.
        ok = !json.is_discarded();
        if (!ok) errors.messages.push_back(label + ": not valid JSON");
      }
    } else if (folder == "layers") {
      Platform::LogCapture log;
      // A file that applies but logs anything still fails.
      ok = Platform::Layers::ApplySettingsFile(entry.path(), label) && log.Entries().empty();
      for (const auto& e : log.Entries()) errors.messages.push_back(e.message);
      // These settings are not held by the engine, so without the reset they would carry over to
      // the next file.
      Platform::Layers::ResetToDefaults();
    } else {
      ok = !nlohmann::json::parse(text, nullptr, false).is_discarded();
      if (!ok) errors.messages.push_back(label + ": not valid JSON");
    }
    EXPECT_TRUE(ok) << errors.Joined();
    ++checked;
  }
  // Without this, a folder holding no JSON files would pass with nothing checked.
  EXPECT_GT(checked, 0);
}

}  // namespace
