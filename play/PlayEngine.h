#pragma once
// What the windowed and the screenshot runs share: the game's scene loaded with every layer's
// component types, and the engine's user interface, input and audio in place beside its renderer.

#include <filesystem>
#include <string_view>

namespace Platform {
class Engine;
class Scene;
}  // namespace Platform

namespace Zentrovan {

/// Adds the user interface and input subsystems, then the audio subsystem (with sound, or silent).
/// The render subsystem must be added first: it sizes the canvases before the input phase.
void AddPlaySubsystems(Platform::Engine& engine, bool withSound);

/// Registers the component types of every layer, points assets and resources at assetsDir (empty:
/// the default folder) and loads the scene (a name under scenes/ or a .json path) as the only one.
/// nullptr when it cannot load; the problems are in the log.
Platform::Scene* LoadGameScene(Platform::Engine& engine, std::string_view scene,
                               const std::filesystem::path& assetsDir);

}  // namespace Zentrovan
