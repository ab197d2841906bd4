#pragma once
// ComponentRegistry: maps the type names used in data files to component and data-asset factories,
// and asset kinds to their readers. Each layer registers its own types and readers with one
// explicit function (e.g. RegisterPlatformComponents), called by the app and by tests before
// loading files. The readers of templates and data assets come built in.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TypeId.h"
#include "platform/data/AssetReader.h"
#include "platform/data/DataAsset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentTypes.h"

namespace Platform {

class AssetLibrary;

class ComponentRegistry {
 public:
  struct ComponentEntry {
    std::string name;
    TypeId type;
    std::function<std::unique_ptr<Component>()> create;
  };
  struct DataAssetEntry {
    std::string name;
    std::function<std::shared_ptr<DataAsset>()> create;
  };

  /// Registers the template and data-asset readers.
  ComponentRegistry();
  ~ComponentRegistry();

  /// Registers component type T under name (its name in files and messages).
  template <class T>
  void Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentTypes::Record<T>();
    ComponentTypes::SetName(TypeIdOf<T>(), name);
    _components[name] = {name, TypeIdOf<T>(),
                         [] { return std::unique_ptr<Component>(std::make_unique<T>()); }};
  }
  /// Registers data-asset type T under name.
  template <class T>
  void RegisterDataAsset(std::string name) {
    static_assert(std::is_base_of_v<DataAsset, T>);
    _dataAssets[name] = {name, [] { return std::shared_ptr<DataAsset>(std::make_shared<T>()); }};
  }

  /// What a scene setting does with its value, once the scene naming it has loaded without a
  /// problem and before its objects come to life. Problems of what it names are logged there.
  using SceneSetting = std::function<void(const std::string& value, AssetLibrary& assets)>;
  /// Registers a top-level key of scene files besides "name" and "objects" ("layers"), whose value
  /// is the name of a file (no folders) that apply reads.
  void RegisterSceneSetting(std::string key, SceneSetting apply);
  /// The setting of that key, or nullptr.
  const SceneSetting* FindSceneSetting(std::string_view key) const;
  /// The registered setting keys, in name order.
  std::vector<std::string> SceneSettingKeys() const;

  /// Registers the reader of its kind (replacing one registered before for that kind).
  void RegisterAssetReader(std::unique_ptr<AssetReader> reader);
  /// The reader of this asset kind, or nullptr.
  AssetReader* FindAssetReader(std::string_view kind) const;

  const ComponentEntry* FindComponent(std::string_view name) const;
  const DataAssetEntry* FindDataAsset(std::string_view name) const;
  std::size_t ComponentCount() const { return _components.size(); }

 private:
  std::map<std::string, ComponentEntry, std::less<>> _components;
  std::map<std::string, DataAssetEntry, std::less<>> _dataAssets;
  std::map<std::string, std::unique_ptr<AssetReader>, std::less<>> _readers;
  std::map<std::string, SceneSetting, std::less<>> _sceneSettings;
};

}  // namespace Platform
