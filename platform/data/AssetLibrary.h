#pragma once
// AssetLibrary: finds, loads once and shares the assets under the assets folder by kind and name:
// templates (templates/<name>.json), data assets (data/<name>.json), materials
// (materials/<name>.json) and every other kind whose reader is registered with a folder
// (ComponentRegistry::RegisterAssetReader). A failed load is logged once with the file and field,
// and gives null. The file formats are described in assets/SCHEMA.md.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataAsset.h"
#include "platform/data/LoadErrors.h"
#include "platform/scene/Template.h"

namespace Platform {

class SceneHost;
class ComponentRegistry;

class AssetLibrary {
 public:
  AssetLibrary(SceneHost& host, ComponentRegistry& registry);

  /// The assets folder: $ZENTROVAN_ASSETS_DIR when set, else the source tree's assets folder.
  static std::filesystem::path DefaultRoot();
  const std::filesystem::path& GetRoot() const { return _root; }
  /// Changes the folder (cached assets are kept).
  void SetRoot(std::filesystem::path root) { _root = std::move(root); }

  /// The asset of this kind and name, loaded from <reader's folder>/<name>.json on first use.
  std::shared_ptr<Asset> Get(std::string_view kind, std::string_view name);
  /// The asset of that name of T's kind (Get<Material>("Red")), when it is a T.
  template <class T>
  std::shared_ptr<T> Get(std::string_view name) {
    return std::dynamic_pointer_cast<T>(Get(T::KindName, name));
  }
  std::shared_ptr<Template> GetTemplate(std::string_view name) { return Get<Template>(name); }
  std::shared_ptr<DataAsset> GetDataAsset(std::string_view name) { return Get<DataAsset>(name); }

  /// Reads an asset of this kind from JSON text with its registered reader, named after the file
  /// (fileLabel, relative to the assets folder); nullptr with the problems in errors. Not cached.
  std::shared_ptr<Asset> Read(std::string_view kind, std::string_view text, std::string_view fileLabel,
                              LoadErrors& errors);

  /// Adds an asset made in code under its name (replacing one of the same kind and name).
  void Add(std::string_view kind, std::shared_ptr<Asset> asset);
  template <class T>
  void Add(std::shared_ptr<T> asset) {
    Add(T::KindName, std::shared_ptr<Asset>(std::move(asset)));
  }
  /// Forgets every cached asset and every failed name (files are read again on the next request).
  void Clear();

  /// The layer of this name for layer masks named in the files being read: in the names of the scene
  /// being loaded when it names its layer table, else in the table in force; -1 when none has it.
  int LayerByName(std::string_view name) const;
  /// The names LayerByName searches.
  ComponentRegistry::LayerNames LayerNames() const;
  /// Set by the scene loader while it builds a scene that names its layer table (nullopt after).
  void SetLoadingLayerNames(std::optional<ComponentRegistry::LayerNames> names) {
    _loadingLayerNames = std::move(names);
  }

  /// Where the objects of templates are made.
  SceneHost& GetHost() const { return *_host; }
  ComponentRegistry& GetRegistry() const { return *_registry; }

 private:
  using Cache = std::map<std::string, std::shared_ptr<Asset>, std::less<>>;

  SceneHost* _host;
  ComponentRegistry* _registry;
  std::filesystem::path _root;
  std::map<std::string, Cache, std::less<>> _cache;  // by kind
  std::set<std::string, std::less<>> _failed;        // "folder/name" already reported
  std::set<std::string, std::less<>> _loading;       // "folder/name" being loaded (cycle guard)
  std::optional<ComponentRegistry::LayerNames> _loadingLayerNames;
};

}  // namespace Platform
