/*
 * Holds the tables that loading code consults by name: asset readers by kind, scene settings by
 * key, and component and data asset entries. Look-ups return pointers into these tables, or null
 * when the name is unknown, so a result must not outlive the registry. The constructor registers
 * the template and data asset readers, which makes those two kinds available from the start.
 */
#include "platform/data/ComponentRegistry.h"

#include "platform/data/DataAssetReader.h"
#include "platform/data/TemplateReader.h"

namespace Platform {

ComponentRegistry::ComponentRegistry() {
  RegisterAssetReader(std::make_unique<TemplateReader>());
  RegisterAssetReader(std::make_unique<DataAssetReader>());
}

ComponentRegistry::~ComponentRegistry() = default;

// A reader of a kind already present replaces and destroys the earlier one, so pointers
// FindAssetReader gave out for that kind become invalid. The kind is copied out before the reader
// is moved.
void ComponentRegistry::RegisterAssetReader(std::unique_ptr<AssetReader> reader) {
  if (!reader) return;
  std::string kind(reader->Kind());
  _readers[kind] = std::move(reader);
}

AssetReader* ComponentRegistry::FindAssetReader(std::string_view kind) const {
  auto it = _readers.find(kind);
  return it != _readers.end() ? it->second.get() : nullptr;
}

void ComponentRegistry::RegisterSceneSetting(std::string key, SceneSetting apply) {
  _sceneSettings[std::move(key)] = std::move(apply);
}

// Only one source is held: a second call replaces both key and source. AssetLibrary::LayerNames
// treats an empty source as having no names.
void ComponentRegistry::SetLayerNamesSource(std::string settingKey, LayerNamesSource source) {
  _layerNamesKey = std::move(settingKey);
  _layerNames = std::move(source);
}

const ComponentRegistry::SceneSetting* ComponentRegistry::FindSceneSetting(std::string_view key) const {
  auto it = _sceneSettings.find(key);
  return it != _sceneSettings.end() ? &it->second : nullptr;
}

std::vector<std::string> ComponentRegistry::SceneSettingKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, setting] : _sceneSettings) keys.push_back(key);
  return keys;
}

const ComponentRegistry::ComponentEntry* ComponentRegistry::FindComponent(std::string_view name) const {
  auto it = _components.find(name);
  return it != _components.end() ? &it->second : nullptr;
}

std::string ComponentNeed::PlaceText() const {
  return place == Place::Object ? "on its object" : "on its object or an ancestor";
}

const ComponentRegistry::ComponentEntry* ComponentRegistry::FindComponent(TypeId type) const {
  const std::string* name = ComponentTypes::FindName(type);
  if (name == nullptr) return nullptr;
  const ComponentEntry* entry = FindComponent(*name);
  // The name comes from ComponentTypes, a separate table, so the entry found under it is accepted
  // only if it was registered for this very type.
  return entry != nullptr && entry->type == type ? entry : nullptr;
}

std::vector<std::string> ComponentRegistry::ComponentNames() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : _components) names.push_back(name);
  return names;
}

std::vector<const ComponentRegistry::ComponentEntry*> ComponentRegistry::Components() const {
  std::vector<const ComponentEntry*> entries;
  for (const auto& [name, entry] : _components) entries.push_back(&entry);
  return entries;
}

const ComponentRegistry::DataAssetEntry* ComponentRegistry::FindDataAsset(std::string_view name) const {
  auto it = _dataAssets.find(name);
  return it != _dataAssets.end() ? &it->second : nullptr;
}

}  // namespace Platform
