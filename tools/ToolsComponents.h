#pragma once
// Registers the framework tools' component types under their file names.

namespace Platform {
class ComponentRegistry;
}

namespace Korvane::Tools {

/// Adds the framework tools' components: camera facing, image flicker, on-screen input, pooling
/// (KVObjectPool, KVSimpleObjectPooler, KVPoolableObject) and the AI brain (AIBrain).
void RegisterToolsComponents(Platform::ComponentRegistry& registry);

}  // namespace Korvane::Tools
