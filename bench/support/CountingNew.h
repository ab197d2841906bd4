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
/// Called with the size of every allocation when set (a benchmark may count per thread or trace).
inline void (*allocationHook)(std::size_t size) = nullptr;

namespace detail {
inline void* CountedAllocate(std::size_t size) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (allocationHook != nullptr) allocationHook(size);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
inline void* CountedAllocateAligned(std::size_t size, std::align_val_t align) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (allocationHook != nullptr) allocationHook(size);
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace detail
}  // namespace ZvBench

// The replaced operators pair malloc with free; GCC cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  return ZvBench::detail::CountedAllocate(size);
}
void* operator new[](std::size_t size) {
  return ZvBench::detail::CountedAllocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return ZvBench::detail::CountedAllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return ZvBench::detail::CountedAllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
