/*
 * Makes a caller's engine ready to play: one function adds input, user interface and sound, the
 * other registers the component types, sets the assets folder and loads a scene.
 */
#include "app/zentrovan/GameSetup.h"

#include <memory>

#include "engine/EngineComponents.h"
#include "game/GameComponents.h"
#include "platform/PlatformComponents.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/data/AssetLibrary.h"
#include "platform/input/InputSystem.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"

namespace Zentrovan {

void AddPlaySubsystems(Platform::Engine& engine, bool withSound) {
  // The input system first, so the user interface takes its pointer events from it.
  Platform::InputSystem::Of(engine);
  if (engine.GetSubsystem<Platform::UiSystem>() == nullptr)
    engine.AddSubsystem(std::make_unique<Platform::UiSystem>());
  // Added only when absent, so a second call adds nothing, and a sound subsystem already there
  // stays as it is whatever withSound says.
  if (engine.GetSubsystem<Platform::AudioSubsystem>() == nullptr)
    engine.AddSubsystem(std::make_unique<Platform::AudioSubsystem>(withSound));
}

Platform::Scene* LoadGameScene(Platform::Engine& engine, std::string_view scene,
                               const std::filesystem::path& assetsDir) {
  Platform::RegisterPlatformComponents(engine.GetRegistry());
  Korvane::Engine::RegisterEngineComponents(engine.GetRegistry());
  RegisterGameComponents(engine.GetRegistry());
  // An empty assetsDir keeps the current Resources root. The engine's library and Resources get
  // the same root before the scene loads from it.
  const std::filesystem::path root = assetsDir.empty() ? Platform::Resources::AssetsRoot() : assetsDir;
  engine.GetAssets().SetRoot(root);
  Platform::Resources::SetAssetsRoot(root);
  return engine.LoadScene(scene);
}

}  // namespace Zentrovan
