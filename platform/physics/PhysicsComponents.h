#pragma once
// Registers the physics component types for data files (scenes, templates), beside
// RegisterPlatformComponents, which calls it.

namespace Platform {

class ComponentRegistry;

/// Registers PhysicsBody, BoxShape, SphereShape, CapsuleShape and CharacterMover under those names.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace Platform
