#pragma once
// Registers the arena's component types under their file names ("ArenaReferee", "HealthFeedback",
// "ArenaAutoplayer"), over the shared layers' own.

namespace Platform {
class ComponentRegistry;
class Engine;
}  // namespace Platform

namespace Arena {

/// Adds the arena's component types to `registry`.
void RegisterArenaComponents(Platform::ComponentRegistry& registry);
/// What the arena adds to a new engine before its scene loads (its component types).
void Install(Platform::Engine& engine);

}  // namespace Arena
