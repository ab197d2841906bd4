#include "platform/routine/RoutineFrames.h"

#include <new>

namespace Platform::detail {
namespace {

// Frames up to 4 KiB in 64-byte classes; larger ones (rare) go straight to the heap.
constexpr std::size_t ClassSize = 64;
constexpr std::size_t Classes = 64;

struct FreeFrame {
  FreeFrame* next;
};

std::size_t ClassOf(std::size_t size) {
  return (size + ClassSize - 1) / ClassSize;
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
  if (head != nullptr) {
    FreeFrame* frame = head;
    head = frame->next;
    return frame;
  }
  return ::operator new(c * ClassSize);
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
