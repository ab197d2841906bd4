#pragma once
// A cheap identity per C++ type: the address of a per-type tag, unique across the whole program.
// The tag also answers whether an object is of its type or of a type derived from it, so a TypeId
// can stand for "this type and its subclasses" in look-ups.

#include <type_traits>

#include "platform/core/Object.h"

namespace Platform {

using TypeId = const void*;

namespace detail {
struct TypeTagInfo {
  bool (*isInstance)(const Object*);
};
template <class T>
bool IsInstanceOf(const Object* object) {
  if constexpr (std::is_class_v<T> && std::is_polymorphic_v<T>) {
    return dynamic_cast<const T*>(object) != nullptr;
  } else {
    return false;
  }
}
template <class T>
struct TypeTag {
  static constexpr TypeTagInfo tag{&IsInstanceOf<T>};
};
}  // namespace detail

/// The identity of T; equal for the same type everywhere, different for different types.
template <class T>
constexpr TypeId TypeIdOf() {
  return &detail::TypeTag<T>::tag;
}

/// True when `object` is of the type `type` (a TypeIdOf) or of a type derived from it; false for a
/// null type.
inline bool IsOfType(const Object& object, TypeId type) {
  return type != nullptr && static_cast<const detail::TypeTagInfo*>(type)->isInstance(&object);
}

}  // namespace Platform
