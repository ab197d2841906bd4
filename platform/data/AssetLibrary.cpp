#include "platform/data/AssetLibrary.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/data/SceneLoader.h"
#include "platform/log/Log.h"

namespace Platform {

AssetLibrary::AssetLibrary(SceneHost& host, ComponentRegistry& registry)
    : _host(&host), _registry(&registry), _root(DefaultRoot()) {}

std::filesystem::path AssetLibrary::DefaultRoot() {
  if (const char* env = std::getenv("ZENTROVAN_ASSETS_DIR"); env != nullptr && *env != '\0') return env;
#ifdef ZV_ASSETS_DIR
  return ZV_ASSETS_DIR;
#else
  return "assets";
#endif
}

void AssetLibrary::Clear() {
  _templates.clear();
  _dataAssets.clear();
  _materials.clear();
  _failed.clear();
}

template <class T, class Load>
std::shared_ptr<T> AssetLibrary::GetOrLoad(std::map<std::string, std::shared_ptr<T>, std::less<>>& cache,
                                           std::string_view folder, std::string_view name, Load&& load) {
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string key = std::string(folder) + "/" + std::string(name);
  if (_failed.count(key) != 0) return nullptr;
  std::string label = key + ".json";
  // A name is a file name, never a path: no folder may be left or entered through it.
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name == "." || name == "..") {
    Log::Error(label + ": not a valid asset name");
    _failed.insert(key);
    return nullptr;
  }
  if (_loading.count(key) != 0) {
    Log::Error(label + ": refers to itself (directly or through other assets)");
    return nullptr;
  }
  std::ifstream in(_root / folder / (std::string(name) + ".json"), std::ios::binary);
  if (!in) {
    Log::Error(label + ": cannot be read (no such file under " + _root.string() + ")");
    _failed.insert(key);
    return nullptr;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  _loading.insert(key);
  LoadErrors errors;
  std::shared_ptr<T> asset = load(ss.str(), label, errors);
  _loading.erase(key);
  if (!asset) {
    for (const auto& m : errors.messages) Log::Error(m);
    _failed.insert(key);
    return nullptr;
  }
  cache[std::string(name)] = asset;
  return asset;
}

std::shared_ptr<Template> AssetLibrary::GetTemplate(std::string_view name) {
  return GetOrLoad(_templates, "templates", name,
                   [this](const std::string& text, const std::string& label, LoadErrors& e) {
                     return SceneLoader::ReadTemplate(*this, text, label, e);
                   });
}

std::shared_ptr<DataAsset> AssetLibrary::GetDataAsset(std::string_view name) {
  return GetOrLoad(_dataAssets, "data", name,
                   [this](const std::string& text, const std::string& label, LoadErrors& e) {
                     return SceneLoader::ReadDataAsset(*this, text, label, e);
                   });
}

std::shared_ptr<Material> AssetLibrary::GetMaterial(std::string_view name) {
  return GetOrLoad(_materials, "materials", name,
                   [this](const std::string& text, const std::string& label, LoadErrors& e) {
                     return SceneLoader::ReadMaterial(*this, text, label, e);
                   });
}

}  // namespace Platform
