#pragma once
// Registers the framework tools' component types under their file names.

namespace Platform {
class ComponentRegistry;
}

namespace Korvane::Tools {

/// Adds "KVFaceCamera" and "KVImage".
void RegisterToolsComponents(Platform::ComponentRegistry& registry);

}  // namespace Korvane::Tools
