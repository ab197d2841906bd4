#pragma once
// Registers the user-interface and render component types for data files (scenes, templates).
// Called by the app and by tests that load files, beside RegisterPlatformComponents.

namespace Platform {

class ComponentRegistry;

/// Registers Canvas, UiRect, UiImage, TextLabel, UiButton and TrailRenderer under those names.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace Platform
