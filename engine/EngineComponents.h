#pragma once
// Registers the framework engine's component types under their file names.

namespace Platform {
class ComponentRegistry;
}

namespace Korvane::Engine {

/// Adds "Health", "DamageOnTouch", "GameManager" and "InputManager".
void RegisterEngineComponents(Platform::ComponentRegistry& registry);

}  // namespace Korvane::Engine
