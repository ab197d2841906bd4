#include "platform/data/ComponentRegistry.h"

namespace Platform {

const ComponentRegistry::ComponentEntry* ComponentRegistry::FindComponent(std::string_view name) const {
  auto it = _components.find(name);
  return it != _components.end() ? &it->second : nullptr;
}

const ComponentRegistry::DataAssetEntry* ComponentRegistry::FindDataAsset(std::string_view name) const {
  auto it = _dataAssets.find(name);
  return it != _dataAssets.end() ? &it->second : nullptr;
}

}  // namespace Platform
