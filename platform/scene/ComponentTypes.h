#pragma once
// The table of component types the engine knows: a readable name for messages and files, and a
// factory for cloning. AddComponent<T> records T's factory on first use; the component registry
// (ComponentRegistry) adds the file names.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/TypeId.h"

namespace Platform {

class Component;

namespace ComponentTypes {

using Factory = std::unique_ptr<Component> (*)();

/// Records the factory of a type (kept if one is there already).
void SetFactory(TypeId type, Factory factory);
/// Records the name used for a type in files and messages.
void SetName(TypeId type, std::string name);
/// The recorded name, or nullptr.
const std::string* FindName(TypeId type);
/// The recorded factory, or nullptr.
Factory FindFactory(TypeId type);
/// The C++ name of a type, without its namespaces.
std::string Demangle(const std::type_info& info);

/// Records T's factory once (a no-op for types without a default constructor).
template <class T>
void EnsureFactory() {
  if constexpr (std::is_default_constructible_v<T>) {
    static const bool once =
        (SetFactory(TypeIdOf<T>(), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); }),
         true);
    (void)once;
  }
}

}  // namespace ComponentTypes
}  // namespace Platform
