#pragma once
// Base of everything a Ref<T> can point at (scene objects and components): a liveness slot and an
// identity number.

#include <cstdint>

#include "platform/core/detail/HandleTable.h"

namespace Platform {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Identity number, unique among the objects of this run (never reused).
  std::int64_t GetId() const { return _id; }

  /// Internal: the liveness slot read by Ref<T>.
  detail::HandleId GetHandle() const { return _handle; }

 private:
  detail::HandleId _handle;
  std::int64_t _id;
};

}  // namespace Platform
