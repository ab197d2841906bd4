#pragma once
// Internal: which per-frame hooks a component's class overrides, and the functions that implement
// them, so each frame phase walks only the components that do something in it and calls them
// without reading each component's vtable again.

#include <cstdint>

namespace Platform {
class Component;
}

namespace Platform::detail {

enum HookBit : std::uint8_t { HookPhysicsStep = 1, HookFrame = 2, HookLateFrame = 4 };

/// Calls one hook on a component (the final overrider, as a virtual call would).
using HookFn = void (*)(Component*);

struct ResolvedHooks {
  std::uint8_t mask = 0;  // HookBits of the hooks c's class overrides
  HookFn physicsStep = nullptr;
  HookFn frame = nullptr;
  HookFn lateFrame = nullptr;
};

/// Resolves c's per-frame hooks (where that cannot be told, every hook by virtual call).
ResolvedHooks ResolveHooks(const Component& c);

}  // namespace Platform::detail
