#pragma once
// Registers the physics component types for data files (scenes, templates), beside
// RegisterPlatformComponents, which calls it.

namespace Platform {

class ComponentRegistry;

/// Registers PhysicsBody, BoxShape, SphereShape, CapsuleShape and CharacterMover under those names,
/// and the scene setting "layers" (a scene names its layer settings file, layers/<name>.json).
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace Platform
