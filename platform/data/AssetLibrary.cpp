/*
 * Serves shared assets by kind and name, reading each from JSON under the root on first request.
 * Get tries the cache, then the remembered failures, then checks the name, and only then reads the
 * file and passes its text to Read, where the reader registered for the kind builds the asset.
 * That reader receives this library in its context, so one load can call Get for further assets;
 * _loading holds the keys of the loads under way. Failed keys stay in _failed until Clear.
 */
#include "platform/data/AssetLibrary.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/data/AssetReader.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/device/RegularFile.h"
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

ComponentRegistry::LayerNames AssetLibrary::LayerNames() const {
  if (_loadingLayerNames) return *_loadingLayerNames;
  const auto& source = _registry->GetLayerNamesSource();
  if (source) {
    if (auto names = source(nullptr, const_cast<AssetLibrary&>(*this))) return *names;
  }
  return {};
}

int AssetLibrary::LayerByName(std::string_view name) const {
  // Without this test an empty name would match the first layer slot whose name is empty.
  if (name.empty()) return -1;
  const auto names = LayerNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

void AssetLibrary::Clear() {
  _cache.clear();
  _failed.clear();
}

// Get searches the cache before _failed, so an asset added here is found even if loading that name
// failed earlier.
void AssetLibrary::Add(std::string_view kind, std::shared_ptr<Asset> asset) {
  if (!asset) return;
  auto it = _cache.find(kind);
  if (it == _cache.end()) it = _cache.emplace(std::string(kind), Cache{}).first;
  it->second[asset->GetName()] = std::move(asset);
}

std::shared_ptr<Asset> AssetLibrary::Read(std::string_view kind, std::string_view text,
                                          std::string_view fileLabel, LoadErrors& errors) {
  std::string file(fileLabel);
  AssetReader* reader = _registry->FindAssetReader(kind);
  if (reader == nullptr) {
    errors.messages.push_back(file + ": no reader is registered for assets of kind '" + std::string(kind) +
                              "'");
    return nullptr;
  }
  Json j;
  if (!JsonValues::Parse(text, file, errors, j)) return nullptr;
  AssetReadContext context(*this, file, errors);
  std::shared_ptr<Asset> asset = reader->ReadFile(j, context);
  // An asset returned along with recorded problems is dropped. The test covers the whole list, so
  // errors must be empty on entry or a good asset is refused too.
  if (!asset || !errors.Empty()) return nullptr;
  asset->SetName(std::filesystem::path(file).stem().string());
  asset->SetPath(file);
  return asset;
}

std::shared_ptr<Asset> AssetLibrary::Get(std::string_view kind, std::string_view name) {
  if (auto kindIt = _cache.find(kind); kindIt != _cache.end()) {
    if (auto it = kindIt->second.find(name); it != kindIt->second.end()) return it->second;
  }
  AssetReader* reader = _registry->FindAssetReader(kind);
  if (reader == nullptr || reader->Folder().empty()) {
    Log::Error("Assets: '" + std::string(name) + "': assets of kind '" + std::string(kind) +
               "' cannot be loaded by name");
    return nullptr;
  }
  std::string key = std::string(reader->Folder()) + "/" + std::string(name);
  if (_failed.count(key) != 0) return nullptr;
  std::string label = key + ".json";
  // A name is a file name, never a path: no folder may be left or entered through it.
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name == "." || name == "..") {
    Log::Error(label + ": not a valid asset name");
    _failed.insert(key);
    return nullptr;
  }
  // If A names B and B names A, the inner Get for A finds its key here and returns null instead of
  // recursing forever.
  if (_loading.count(key) != 0) {
    Log::Error(label + ": refers to itself (directly or through other assets)");
    return nullptr;
  }
  const std::filesystem::path file = _root / reader->Folder() / (std::string(name) + ".json");
  std::string text, why;
  if (!RegularFile::Read(file.string(), SceneLoader::MaxFileSize, text, why)) {
    // symlink_status does not follow links, so a dangling link is reported with the text in why,
    // not as a missing file; passing ec keeps it from throwing.
    std::error_code ec;
    Log::Error(label + ": cannot be read (" +
               (std::filesystem::exists(std::filesystem::symlink_status(file, ec))
                    ? why
                    : "no such file under " + _root.string()) +
               ")");
    _failed.insert(key);
    return nullptr;
  }
  _loading.insert(key);
  // Each load has its own list, so problems inside a nested asset are logged by its own Get and do
  // not land in the outer list.
  LoadErrors errors;
  std::shared_ptr<Asset> asset = Read(kind, text, label, errors);
  _loading.erase(key);
  if (!asset) {
    for (const auto& m : errors.messages) Log::Error(m);
    _failed.insert(key);
    return nullptr;
  }
  _cache[std::string(kind)][std::string(name)] = asset;
  return asset;
}

}  // namespace Platform
