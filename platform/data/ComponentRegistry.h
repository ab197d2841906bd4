#pragma once
// ComponentRegistry: maps the type names used in data files to component and data-asset factories.
// Each layer registers its own types with one explicit function (e.g. RegisterPlatformComponents),
// called by the app and by tests before loading files.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/TypeId.h"
#include "platform/data/DataAsset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentTypes.h"

namespace Platform {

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

  const ComponentEntry* FindComponent(std::string_view name) const;
  const DataAssetEntry* FindDataAsset(std::string_view name) const;
  std::size_t ComponentCount() const { return _components.size(); }

 private:
  std::map<std::string, ComponentEntry, std::less<>> _components;
  std::map<std::string, DataAssetEntry, std::less<>> _dataAssets;
};

}  // namespace Platform
