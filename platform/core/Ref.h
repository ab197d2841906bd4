#pragma once
// Ref<T>: a weak handle to a scene object or component. It compares empty once the object has
// been destroyed, so it may be kept across frames where a raw pointer may not.

#include <cstddef>
#include <type_traits>

#include "platform/core/Object.h"

namespace Platform {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { Reset(object); }
  Ref(T& object) { Reset(&object); }
  /// From a Ref of a derived type.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  /// The object, or nullptr when empty or destroyed.
  T* Get() const { return _object != nullptr && detail::HandleTable::IsAlive(_handle) ? _object : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  /// True when the handle is empty or its object is gone.
  bool IsEmpty() const { return Get() == nullptr; }
  void Reset(T* object = nullptr) {
    _object = object;
    _handle = object != nullptr ? static_cast<const Object*>(object)->GetHandle() : detail::HandleId{};
  }

  /// Two handles are equal when they reach the same live object, or when both are empty.
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
  }
  bool operator==(const T* o) const { return Get() == o; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  /// Get() == &object for an object known to be alive, without the liveness look-up.
  bool Refers(const T& object) const {
    const detail::HandleId h = static_cast<const Object&>(object).GetHandle();
    return _object == &object && _handle.index == h.index && _handle.generation == h.generation;
  }

 private:
  T* _object = nullptr;
  detail::HandleId _handle;
};

}  // namespace Platform
