/*
 * Turns scene files or texts into live scenes. Load finds and reads the file and passes its text
 * to LoadFromText, which has BuildScene parse it, build the objects and check them. The scene's
 * settings are then applied and its objects handed to the host, both only if no error was
 * recorded. Validate stops after BuildScene and drops what was built. Templates and data assets go
 * through AssetLibrary::Read instead.
 */
#include "platform/data/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/detail/ObjectReader.h"
#include "platform/device/RegularFile.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

namespace {

using detail::BuildContext;
using JsonValues::Describe;

// A regular file only, never waited on, at most MaxFileSize bytes: a scene named by a player or a mod
// may be a FIFO or a link to a device.
bool ReadFile(const std::filesystem::path& path, std::string& out, std::string& error) {
  return RegularFile::Read(path.string(), SceneLoader::MaxFileSize, out, error);
}

void LogAll(const LoadErrors& errors) {
  for (const auto& m : errors.messages) Log::Error(m);
}

// Gives the scene name used when the file sets none: "scenes/balls.json" becomes "balls".
std::string StemOf(std::string_view label) {
  return std::filesystem::path(std::string(label)).stem().string();
}

// A scene setting's key and value, applied once the scene has loaded.
struct NamedSetting {
  std::string key;
  std::string value;
};

// A file name: no folder may be left or entered through it.
bool IsPlainName(const std::string& name) {
  // Both kinds of slash are refused on every platform, so a file means the same wherever it is
  // loaded.
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name != "." && name != "..";
}

// Builds every object of a scene text; empty objects on any error.
bool BuildScene(SceneHost& host, std::string_view text, const std::string& file, LoadErrors& errors,
                std::unique_ptr<BuildContext>& holder, std::string& sceneName,
                std::vector<NamedSetting>& settings) {
  // The errors list must be empty on entry, since the result and the later passes depend on it
  // being empty as a whole.
  Json j;
  if (!JsonValues::Parse(text, file, errors, j)) return false;
  // The caller holds the context, so the built objects outlive this function and LoadFromText can
  // move them out.
  holder = std::make_unique<BuildContext>(GetAssets(host), file, errors);
  BuildContext& ctx = *holder;
  if (!j.is_object()) {
    ctx.Error("", "expected a scene object {\"name\": ..., \"objects\": [...]}, found " + Describe(j));
    return false;
  }
  // The layer table the scene names gives the layer names its masks may use, before it is applied.
  AssetLibrary& assets = GetAssets(host);
  const auto& registry = assets.GetRegistry();
  // Drops the loading layer names on every way out from here on, so they do not reach the next
  // file.
  struct LayerNamesScope {
    AssetLibrary& assets;
    ~LayerNamesScope() { assets.SetLoadingLayerNames(std::nullopt); }
  } layerNamesScope{assets};
  // This must come before the loop, which reads layer names as it builds objects. An unusable
  // value is passed over here because the loop reports it.
  if (auto it = j.find(registry.LayerNamesKey()); !registry.LayerNamesKey().empty() &&
                                                  registry.GetLayerNamesSource() && it != j.end() &&
                                                  it->is_string() && IsPlainName(it->get<std::string>())) {
    assets.SetLoadingLayerNames(registry.GetLayerNamesSource()(&it->get_ref<const std::string&>(), assets));
  }
  // A bad key does not end the loop, so one load reports as many problems as it can.
  for (const auto& [key, value] : j.items()) {
    if (key == "name") {
      if (value.is_string()) {
        sceneName = value.get<std::string>();
      } else {
        ctx.Error("name", "expected a string, found " + Describe(value));
      }
    } else if (key == "objects") {
      if (!value.is_array()) {
        ctx.Error("objects", "expected an array, found " + Describe(value));
        continue;
      }
      for (std::size_t i = 0; i < value.size(); ++i)
        detail::BuildObject(ctx, value[i], JsonValues::Index("objects", i), nullptr, 0);
    } else if (GetAssets(host).GetRegistry().FindSceneSetting(key) != nullptr) {
      if (!value.is_string() || !IsPlainName(value.get<std::string>())) {
        ctx.Error(key, "expected a file name (no folders), found " + Describe(value));
      } else {
        // Settings are only collected here; applying them now would change the world for a scene
        // that may still fail.
        settings.push_back({key, value.get<std::string>()});
      }
    } else {
      std::string expected = "name, objects";
      for (const auto& k : GetAssets(host).GetRegistry().SceneSettingKeys()) expected += ", " + k;
      ctx.Error(key, "unknown scene key (expected " + expected + ")");
    }
  }
  // The order matters. References may point at objects further down the file, so the whole tree
  // must exist first; CheckLoaded relies on resolved fields; and needs are checked last, for a
  // file that has no errors.
  if (errors.Empty()) detail::ResolveReferences(ctx);
  if (errors.Empty()) detail::CheckComponents(ctx);
  if (errors.Empty()) detail::WarnOfMissingNeeds(ctx);
  return errors.Empty();
}

}  // namespace

namespace SceneLoader {

Scene* LoadFromText(SceneHost& host, std::string_view text, std::string_view fileLabel, SceneLoadMode mode,
                    LoadErrors* errorsOut) {
  // Stands in when the caller wants no list, so the code below has one list to work with in both
  // cases.
  LoadErrors local;
  LoadErrors& errors = errorsOut != nullptr ? *errorsOut : local;
  std::string file(fileLabel);
  std::string sceneName = StemOf(fileLabel);
  std::unique_ptr<BuildContext> ctx;
  std::vector<NamedSetting> settings;
  // On failure ctx still owns the objects built so far, and they are destroyed on return.
  if (!BuildScene(host, text, file, errors, ctx, sceneName, settings)) {
    LogAll(errors);
    Log::Error("Scene '" + sceneName + "' was not loaded (" + file + ")");
    return nullptr;
  }
  AssetLibrary& assets = GetAssets(host);
  // The result of FindSceneSetting needs no null test, as BuildScene kept only keys it had found.
  // Settings come before AdoptScene so that they are in force when the objects come to life.
  for (const NamedSetting& s : settings) (*assets.GetRegistry().FindSceneSetting(s.key))(s.value, assets);
  return &host.AdoptScene(sceneName, file, std::move(ctx->objects), mode == SceneLoadMode::Single);
}

// Objects are built for the check and destroyed with ctx on return. No setting is applied, and
// errors go to the caller's list without being logged here.
bool Validate(SceneHost& host, std::string_view text, std::string_view fileLabel, LoadErrors& errors) {
  std::string sceneName;
  std::unique_ptr<BuildContext> ctx;
  std::vector<NamedSetting> settings;
  return BuildScene(host, text, std::string(fileLabel), errors, ctx, sceneName, settings);
}

std::filesystem::path FindFile(const std::filesystem::path& assetsRoot, std::string_view nameOrPath,
                               std::string* label) {
  std::string value(nameOrPath);
  // The size test leaves a bare ".json" to be treated as a scene name.
  if (value.size() > 5 && value.ends_with(".json")) {
    if (label != nullptr) *label = value;
    std::filesystem::path path = value;
    // A relative path that exists from the working folder wins. The fallback is not tested for
    // existence; reading it reports the failure.
    if (!std::filesystem::exists(path) && path.is_relative()) path = assetsRoot / value;
    return path;
  }
  // "balls" gives the label "scenes/balls.json", the path below the assets folder.
  if (label != nullptr) *label = "scenes/" + value + ".json";
  return assetsRoot / "scenes" / (value + ".json");
}

Scene* Load(SceneHost& host, std::string_view nameOrPath, SceneLoadMode mode, LoadErrors* errorsOut) {
  LoadErrors local;
  LoadErrors& errors = errorsOut != nullptr ? *errorsOut : local;
  std::string label;
  const std::filesystem::path path = FindFile(GetAssets(host).GetRoot(), nameOrPath, &label);
  std::string text, why;
  if (!ReadFile(path, text, why)) {
    // This failure is logged here because LoadFromText, which logs its own, is not reached.
    errors.messages.push_back(label + ": cannot be read (" + why + ")");
    LogAll(errors);
    return nullptr;
  }
  return LoadFromText(host, text, label, mode, &errors);
}

std::shared_ptr<Template> ReadTemplate(AssetLibrary& assets, std::string_view text,
                                       std::string_view fileLabel, LoadErrors& errors) {
  // The cast keeps a failed read as nullptr, and gives nullptr for an asset of another type too.
  return std::dynamic_pointer_cast<Template>(assets.Read(Template::KindName, text, fileLabel, errors));
}

std::shared_ptr<DataAsset> ReadDataAsset(AssetLibrary& assets, std::string_view text,
                                         std::string_view fileLabel, LoadErrors& errors) {
  return std::dynamic_pointer_cast<DataAsset>(assets.Read(DataAsset::KindName, text, fileLabel, errors));
}

}  // namespace SceneLoader
}  // namespace Platform
