#pragma once
// The table of component types the engine knows: a readable name for messages and files, a factory
// for cloning, and the per-frame hooks the type overrides. AddComponent<T> records T on first use;
// the component registry (ComponentRegistry) adds the file names.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/TypeId.h"
#include "platform/scene/detail/HookMask.h"

namespace Platform {

class Component;

namespace ComponentTypes {

using Factory = std::unique_ptr<Component> (*)();

/// Records the factory of a type (kept if one is there already).
void SetFactory(TypeId type, Factory factory);
/// Records the per-frame hooks (detail::HookBits) that objects of exactly the C++ type `info` override.
void SetHooks(TypeId type, const std::type_info& info, std::uint8_t hooks);
/// Records the name used for a type in files and messages.
void SetName(TypeId type, std::string name);
/// The recorded name, or nullptr.
const std::string* FindName(TypeId type);
/// The recorded factory, or nullptr.
Factory FindFactory(TypeId type);
/// The hooks recorded for type when component is exactly of that type; every hook otherwise.
std::uint8_t FindHooks(TypeId type, const Component& component);
/// A component made by a type's factory, with the hooks FindHooks gives it.
struct Made {
  std::unique_ptr<Component> component;  // null when the type has no factory
  std::uint8_t hooks = detail::AllHooks;
};
/// Makes a component of type with its factory and tells its hooks, in one look-up (cloning).
Made Make(TypeId type);
/// The C++ name of a type, without its namespaces.
std::string Demangle(const std::type_info& info);

/// Records T's hooks and, for types with a default constructor, its factory; once per type.
template <class T>
void Record() {
  static const bool once = [] {
    SetHooks(TypeIdOf<T>(), typeid(T), detail::HookMaskOf<T>);
    if constexpr (std::is_default_constructible_v<T>) {
      SetFactory(TypeIdOf<T>(), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
    }
    return true;
  }();
  (void)once;
}

}  // namespace ComponentTypes
}  // namespace Platform
