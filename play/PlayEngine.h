#pragma once
// The engine a game is played on, assembled once for every mode (headless, window, screenshot):
// the component types of every layer under the games, the game's own, the user interface, input and
// audio systems, the assets folder and the scene.

#include <filesystem>
#include <string_view>

#include "platform/audio/AudioSubsystem.h"

namespace Platform {
class ComponentRegistry;
class Engine;
class Scene;
}  // namespace Platform

namespace Play {

/// Adds a game's component types (and whatever else the game hangs on a new engine) before its
/// scene loads.
using GameInstaller = void (*)(Platform::Engine& engine);

/// Registers the component types of the layers the games build on (platform, tools, engine) and the
/// scene key "game" (which game runs a scene, read before the scene loads: SceneGame.h).
void RegisterSharedComponents(Platform::ComponentRegistry& registry);

/// Adds the user interface and input subsystems, then the audio subsystem (sound through `audio`,
/// silent without one). A render subsystem must be added first: it sizes the canvases before the
/// input phase.
void AddPlaySubsystems(Platform::Engine& engine, Platform::AudioDeviceOpener audio = {});

/// Registers the shared component types and the game's (`install`, may be null), points assets and
/// resources at assetsDir (empty: the default folder) and loads the scene (a name under scenes/ or a
/// .json path) as the only one, its sounds given to the audio subsystem. nullptr when it cannot
/// load; the problems are in the log.
Platform::Scene* LoadScene(Platform::Engine& engine, const std::filesystem::path& assetsDir,
                           std::string_view scene, GameInstaller install);

}  // namespace Play
