#include "platform/data/DataFiles.h"

#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/SceneHost.h"

namespace Platform {

namespace {

// The registry is declared first so it outlives the library: templates' objects go before the
// registry that made them.
struct DataFilesOfHost final : HostExtension {
  explicit DataFilesOfHost(SceneHost& host) : assets(host, registry) {}
  ComponentRegistry registry;
  AssetLibrary assets;
};

DataFilesOfHost& Of(SceneHost& host) {
  if (HostExtension* found = host.FindExtension(TypeIdOf<DataFilesOfHost>())) {
    return static_cast<DataFilesOfHost&>(*found);
  }
  return static_cast<DataFilesOfHost&>(
      host.AddExtension(TypeIdOf<DataFilesOfHost>(), std::make_unique<DataFilesOfHost>(host)));
}

}  // namespace

ComponentRegistry& GetRegistry(SceneHost& host) {
  return Of(host).registry;
}

AssetLibrary& GetAssets(SceneHost& host) {
  return Of(host).assets;
}

}  // namespace Platform
