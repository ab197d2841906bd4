#pragma once
// The data files' side of a world: every scene host (the engine) keeps one component registry and
// one asset library, made on first use and destroyed with the host after its scenes and subsystems.
// Scenes load through SceneLoader::Load(host, name).
//
//   Platform::Engine engine;
//   Platform::RegisterPlatformComponents(Platform::GetRegistry(engine));
//   Platform::GetAssets(engine).SetRoot(folder);
//   Platform::Scene* scene = Platform::SceneLoader::Load(engine, "balls");

namespace Platform {

class AssetLibrary;
class ComponentRegistry;
class SceneHost;

/// The component, data-asset and asset-reader kinds data files may name (register before loading).
ComponentRegistry& GetRegistry(SceneHost& host);
/// Templates, data assets and materials by name, from the assets folder.
AssetLibrary& GetAssets(SceneHost& host);

}  // namespace Platform
