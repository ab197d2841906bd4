#pragma once
// Internal: which per-frame hooks a component's class overrides, so each frame phase walks only the
// components that do something in it.

#include <cstdint>

namespace Platform {
class Component;
}

namespace Platform::detail {

enum HookBit : std::uint8_t { HookPhysicsStep = 1, HookFrame = 2, HookLateFrame = 4 };

/// The HookBits of the hooks c's class overrides (all bits where that cannot be told).
std::uint8_t HookMask(const Component& c);

}  // namespace Platform::detail
