#pragma once
// Registers the component and data-asset types of the engine layer for data files. Each layer has
// one such function; the app (and tests that load files) call them all before loading anything.

namespace Platform {

class ComponentRegistry;

/// Registers MeshRenderer, Camera, Animator, AudioSource, the SoundList data asset and the other
/// engine-layer types.
void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace Platform
