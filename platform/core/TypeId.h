#pragma once
// A cheap identity per C++ type: the address of a per-type tag, unique across the whole program.

namespace Platform {

using TypeId = const void*;

namespace detail {
template <class T>
struct TypeTag {
  static constexpr char tag = 0;
};
}  // namespace detail

/// The identity of T; equal for the same type everywhere, different for different types.
template <class T>
constexpr TypeId TypeIdOf() {
  return &detail::TypeTag<T>::tag;
}

}  // namespace Platform
