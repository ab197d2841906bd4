#include "app/zentrovan/GameSetup.h"

#include <memory>

#include "game/Game.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/SoundList.h"
#include "platform/backends/SdlAudioDevice.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/DataFiles.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"

namespace Zentrovan {

void AddPlaySubsystems(Platform::Engine& engine, bool withSound) {
  // The input system first, so the user interface takes its pointer events from it.
  Platform::InputSystem::Of(engine);
  if (engine.GetSubsystem<Platform::UiSystem>() == nullptr)
    engine.AddSubsystem(std::make_unique<Platform::UiSystem>());
  if (engine.GetSubsystem<Platform::AudioSubsystem>() == nullptr)
    engine.AddSubsystem(std::make_unique<Platform::AudioSubsystem>(
        withSound ? Platform::AudioDeviceOpener(Platform::OpenSdlAudio) : Platform::AudioDeviceOpener()));
}

Platform::Scene* LoadGameScene(Platform::Engine& engine, std::string_view scene,
                               const std::filesystem::path& assetsDir) {
  const std::filesystem::path root = assetsDir.empty() ? Platform::Resources::AssetsRoot() : assetsDir;
  Platform::Scene* loaded = Game::Load(engine, root, scene);
  if (loaded == nullptr) return nullptr;
  // Feedback sets play the listed sounds by name, with each sound's spacing.
  if (auto* audio = engine.GetSubsystem<Platform::AudioSubsystem>()) {
    auto sounds = Platform::GetAssets(engine).Get<Platform::SoundList>("sounds");
    if (!sounds) Platform::Log::Warning("[Audio] No sound list (data/sounds.json): the game plays silent");
    audio->UseSoundList(sounds);
  }
  return loaded;
}

}  // namespace Zentrovan
