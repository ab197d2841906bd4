#pragma once
// Registers the framework tools' component types under their file names.

namespace Platform {
class ComponentRegistry;
}

namespace Korvane::Tools {

/// Adds the framework tools' components: camera facing, image flicker, on-screen input, pooling
/// (KVObjectPool, KVSimpleObjectPooler, KVPoolableObject), the AI brain (AIBrain) and the health
/// displays (KVHealthBar, KVHealthText).
void RegisterToolsComponents(Platform::ComponentRegistry& registry);

}  // namespace Korvane::Tools
