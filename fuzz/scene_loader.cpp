// Feeds arbitrary bytes to the scene, template, data-asset and material readers. They must report
// problems and never crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/PlatformComponents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/graphics/Material.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Platform::LogCapture quiet;  // keeps the console clear; entries are dropped below
  quiet.Clear();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Platform::Engine engine;
  Platform::RegisterPlatformComponents(Platform::GetRegistry(engine));
  // Asset names in the input resolve against an empty folder.
  Platform::GetAssets(engine).SetRoot("/nonexistent-zentrovan-fuzz-assets");
  Platform::LoadErrors errors;
  if (Platform::SceneLoader::LoadFromText(engine, text, "fuzz.json", Platform::SceneLoadMode::Single,
                                          &errors)) {
    engine.RunFrame();
  }
  errors.messages.clear();
  Platform::SceneLoader::ReadTemplate(Platform::GetAssets(engine), text, "fuzz.json", errors);
  errors.messages.clear();
  Platform::SceneLoader::ReadDataAsset(Platform::GetAssets(engine), text, "fuzz.json", errors);
  errors.messages.clear();
  Platform::GetAssets(engine).Read(Platform::Material::KindName, text, "fuzz.json", errors);
  return 0;
}
