#include "platform/scene/detail/RoutineFrames.h"

#include <algorithm>
#include <new>

namespace Platform::detail {
namespace {

// Frames up to 4 KiB in 64-byte classes; larger ones (rare) go straight to the heap.
constexpr std::size_t ClassSize = 64;
constexpr std::size_t Classes = 64;
constexpr std::size_t SlabBytes = 4096;

struct FreeFrame {
  FreeFrame* next;
};

std::size_t ClassOf(std::size_t size) {
  return size == 0 ? 1 : (size + ClassSize - 1) / ClassSize;
}

// The kept frames of this thread by class. Plain pointers (nothing to destroy), so a routine freed
// late in the thread's exit still finds its list; what is kept when a thread ends stays with it.
thread_local FreeFrame* t_kept[Classes + 1] = {};

// Under the address sanitizer every frame is its own allocation, so a frame used after its routine
// ended is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Keeping = false;
#else
constexpr bool Keeping = true;
#endif

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (!Keeping || c > Classes) return ::operator new(size);
  FreeFrame*& head = t_kept[c];
  if (head == nullptr) {
    // A run of frames at once (about 4 KiB), so a game whose routines grow in number by a few
    // does not allocate for each one. Kept frames are never handed back to the heap.
    const std::size_t bytes = c * ClassSize;
    const std::size_t count = std::max<std::size_t>(1, SlabBytes / bytes);
    auto* slab = static_cast<unsigned char*>(::operator new(bytes* count));
    for (std::size_t i = count; i-- > 0;) {
      auto* frame = reinterpret_cast<FreeFrame*>(slab + i * bytes);
      frame->next = head;
      head = frame;
    }
  }
  FreeFrame* frame = head;
  head = frame->next;
  return frame;
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
  if (frame == nullptr) return;
  const std::size_t c = ClassOf(size);
  if (!Keeping || c > Classes) {
    ::operator delete(frame);
    return;
  }
  auto* kept = static_cast<FreeFrame*>(frame);
  FreeFrame*& head = t_kept[c];
  kept->next = head;
  head = kept;
}

}  // namespace Platform::detail
