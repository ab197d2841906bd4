#pragma once
// ComponentRegistry: maps the type names used in data files to component and data-asset factories,
// and asset kinds to their readers. Each layer registers its own types and readers with one
// explicit function (e.g. RegisterPlatformComponents), called by the app and by tests before
// loading files. The readers of templates and data assets come built in.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

/// Another component that one needs to work, and where it must be: a load that lacks it is a warning
/// naming the file, the object and what to add.
struct ComponentNeed {
  enum class Place {
    Object,            // on the component's own object
    ObjectOrAncestor,  // on its object or one of the object's ancestors
  };
  /// The needed type (a base class stands for every type derived from it).
  TypeId type = nullptr;
  /// How messages name it: "a Character", "a controller (KVCharacterController, ...)".
  std::string what{};
  Place place = Place::ObjectOrAncestor;
  /// What to add to the file when it is missing: "{\"type\": \"CharacterMovement\"}".
  std::string add{};
  /// When the need holds (it may depend on the component's fields); always when empty.
  std::function<bool(const Component&)> applies{};
  /// "on its object" or "on its object or an ancestor".
  std::string PlaceText() const;
};

/// What the component catalogue says of a type beyond its fields.
struct ComponentDoc {
  /// The source folder the type lives in ("engine/ai/actions"): the catalogue groups by it.
  std::string folder{};
  /// One line: what the component does.
  std::string summary{};
  std::vector<ComponentNeed> needs{};
};

class ComponentRegistry {
 public:
  struct ComponentEntry {
    std::string name;
    TypeId type;
    std::function<std::unique_ptr<Component>()> create;
    ComponentDoc doc;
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
  void Register(std::string name, ComponentDoc doc = {}) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentTypes::Record<T>();
    ComponentTypes::SetName(TypeIdOf<T>(), name);
    _components[name] = {name, TypeIdOf<T>(),
                         [] { return std::unique_ptr<Component>(std::make_unique<T>()); }, std::move(doc)};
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

  /// The 32 layer names (empty for an unnamed layer), for layer masks written by name in data files.
  using LayerNames = std::array<std::string, 32>;
  /// Gives the layer names of a scene setting's file (read, not applied), or the names in force when
  /// value is nullptr; nullopt when the file cannot be read.
  using LayerNamesSource = std::function<std::optional<LayerNames>(const std::string* value, AssetLibrary&)>;
  /// Says which scene setting names the layer table and how to read its names.
  void SetLayerNamesSource(std::string settingKey, LayerNamesSource source);
  const std::string& LayerNamesKey() const { return _layerNamesKey; }
  const LayerNamesSource& GetLayerNamesSource() const { return _layerNames; }

  /// Registers the reader of its kind (replacing one registered before for that kind).
  void RegisterAssetReader(std::unique_ptr<AssetReader> reader);
  /// The reader of this asset kind, or nullptr.
  AssetReader* FindAssetReader(std::string_view kind) const;

  const ComponentEntry* FindComponent(std::string_view name) const;
  /// The entry registered for exactly this C++ type, or nullptr.
  const ComponentEntry* FindComponent(TypeId type) const;
  const DataAssetEntry* FindDataAsset(std::string_view name) const;
  std::size_t ComponentCount() const { return _components.size(); }
  /// Every registered component type name, in name order.
  std::vector<std::string> ComponentNames() const;
  /// Every registered component type, in name order.
  std::vector<const ComponentEntry*> Components() const;

 private:
  std::map<std::string, ComponentEntry, std::less<>> _components;
  std::map<std::string, DataAssetEntry, std::less<>> _dataAssets;
  std::map<std::string, std::unique_ptr<AssetReader>, std::less<>> _readers;
  std::map<std::string, SceneSetting, std::less<>> _sceneSettings;
  std::string _layerNamesKey;
  LayerNamesSource _layerNames;
};

}  // namespace Platform
