#pragma once
// Replaces the global operator new and delete with ones that count every allocation, so a benchmark
// can report allocations per operation. Include it in exactly one file of a benchmark executable
// (each benchmark is one file): replacement operators are defined once per program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace ZvBench {
/// Heap allocations made through operator new since the program started.
inline std::atomic<long long> allocationCount{0};
}  // namespace ZvBench

// The replaced operators pair malloc with free; GCC cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  ZvBench::allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
