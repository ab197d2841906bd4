#pragma once
// Internal: which per-frame hooks a component class overrides, told at compile time per concrete
// type, so each frame phase walks only the components that do something in it.

#include <cstdint>
#include <type_traits>

namespace Platform {
class Component;
}

namespace Platform::detail {

enum HookBit : std::uint8_t { HookPhysicsStep = 1, HookFrame = 2, HookLateFrame = 4 };

/// The mask of a component whose class is not known: it visits every phase.
inline constexpr std::uint8_t AllHooks = HookPhysicsStep | HookFrame | HookLateFrame;

// Component befriends this, so Component's own (protected) hooks can be named through T. When
// name look-up in T finds Component's declaration, no class between them overrides the hook. When
// it finds another, or the name is not accessible here (an override declared protected or private
// in a derived class), some class redeclared it: counted as overriding, which at worst visits a
// component whose hook does nothing.
template <class T>
struct HookTraits {
  static constexpr bool PhysicsStep() {
    if constexpr (requires { &T::OnPhysicsStep; })
      return !std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;
    else
      return true;
  }
  static constexpr bool Frame() {
    if constexpr (requires { &T::OnFrame; })
      return !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
    else
      return true;
  }
  static constexpr bool LateFrame() {
    if constexpr (requires { &T::OnLateFrame; })
      return !std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>;
    else
      return true;
  }

  static constexpr std::uint8_t Mask =
      (PhysicsStep() ? HookPhysicsStep : 0) | (Frame() ? HookFrame : 0) | (LateFrame() ? HookLateFrame : 0);
};

/// The per-frame hooks T overrides, as HookBits.
template <class T>
inline constexpr std::uint8_t HookMaskOf = HookTraits<T>::Mask;

}  // namespace Platform::detail
