#pragma once
// Internal: asks the processor to fetch memory that a walk over many scattered objects (thousands of
// copies coming to life or leaving) will read shortly, so that the fetches overlap.

namespace Platform::detail {

inline void Prefetch(const void* address) {
  __builtin_prefetch(address);
}

}  // namespace Platform::detail
