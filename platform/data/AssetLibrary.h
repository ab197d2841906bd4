#pragma once
// AssetLibrary: finds, loads once and shares the assets under the assets folder by name:
// templates (templates/<name>.json), data assets (data/<name>.json), materials
// (materials/<name>.json). A failed load is logged once with the file and field, and gives null.
// The file formats are described in assets/SCHEMA.md.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/data/DataAsset.h"
#include "platform/data/Template.h"
#include "platform/graphics/Material.h"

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

  std::shared_ptr<Template> GetTemplate(std::string_view name);
  std::shared_ptr<DataAsset> GetDataAsset(std::string_view name);
  /// The data asset of that name when it is a T.
  template <class T>
  std::shared_ptr<T> Get(std::string_view name) {
    return std::dynamic_pointer_cast<T>(GetDataAsset(name));
  }
  std::shared_ptr<Material> GetMaterial(std::string_view name);

  /// Adds an asset made in code under its name (replacing one of the same kind and name).
  void Add(std::shared_ptr<Template> asset) { _templates[asset->GetName()] = std::move(asset); }
  void Add(std::shared_ptr<DataAsset> asset) { _dataAssets[asset->GetName()] = std::move(asset); }
  void Add(std::shared_ptr<Material> asset) { _materials[asset->GetName()] = std::move(asset); }
  /// Forgets every cached asset and every failed name (files are read again on the next request).
  void Clear();

  /// Where the objects of templates are made.
  SceneHost& GetHost() const { return *_host; }
  ComponentRegistry& GetRegistry() const { return *_registry; }

 private:
  template <class T, class Load>
  std::shared_ptr<T> GetOrLoad(std::map<std::string, std::shared_ptr<T>, std::less<>>& cache,
                               std::string_view folder, std::string_view name, Load&& load);

  SceneHost* _host;
  ComponentRegistry* _registry;
  std::filesystem::path _root;
  std::map<std::string, std::shared_ptr<Template>, std::less<>> _templates;
  std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> _dataAssets;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> _materials;
  std::set<std::string, std::less<>> _failed;   // "folder/name" already reported
  std::set<std::string, std::less<>> _loading;  // "folder/name" being loaded (cycle guard)
};

}  // namespace Platform
