#pragma once
// Reading scene files (format: assets/SCHEMA.md). A file with any error (bad JSON, unknown
// component type, unknown or ill-typed field, dangling reference) is reported in the log, one line
// per problem as "<file>: <field path>: <problem>", and nothing of it is applied: a scene that
// fails to load creates no object at all. Assets named in fields are read by the reader registered
// for their kind (ComponentRegistry::RegisterAssetReader).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/data/DataAsset.h"
#include "platform/data/LoadErrors.h"
#include "platform/scene/Template.h"

namespace Platform {

class SceneHost;
class Scene;
class AssetLibrary;

enum class SceneLoadMode {
  /// Unloads every loaded scene but the persistent one first.
  Single,
  /// Keeps the loaded scenes.
  Additive,
};

namespace SceneLoader {

/// Largest scene, template or asset file read: far above any the game ships (some 100 kB).
inline constexpr std::size_t MaxFileSize = 16u << 20;

/// The file a scene name (scenes/<name>.json under `assetsRoot`) or path (a value ending in ".json",
/// relative ones tried from the working folder, then `assetsRoot`) stands for; `label` gets the name
/// its problems are reported under.
std::filesystem::path FindFile(const std::filesystem::path& assetsRoot, std::string_view nameOrPath,
                               std::string* label = nullptr);
/// Loads a scene by name (scenes/<name>.json under the assets folder) or by file path (a value
/// ending in ".json"; relative paths are tried from the working folder, then the assets folder).
/// The new scene becomes the active scene. nullptr when it cannot load (problems logged).
Scene* Load(SceneHost& host, std::string_view nameOrPath, SceneLoadMode mode = SceneLoadMode::Single,
            LoadErrors* errors = nullptr);
/// Loads a scene from JSON text; fileLabel names it in messages.
Scene* LoadFromText(SceneHost& host, std::string_view json, std::string_view fileLabel,
                    SceneLoadMode mode = SceneLoadMode::Additive, LoadErrors* errors = nullptr);
/// Checks a scene text without creating anything; true when it would load.
bool Validate(SceneHost& host, std::string_view json, std::string_view fileLabel, LoadErrors& errors);

/// Reads a template or data asset from JSON text (nullptr and errors on failure); other kinds
/// through AssetLibrary::Read.
std::shared_ptr<Template> ReadTemplate(AssetLibrary& assets, std::string_view json,
                                       std::string_view fileLabel, LoadErrors& errors);
std::shared_ptr<DataAsset> ReadDataAsset(AssetLibrary& assets, std::string_view json,
                                         std::string_view fileLabel, LoadErrors& errors);

}  // namespace SceneLoader
}  // namespace Platform
