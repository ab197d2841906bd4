#include "platform/scene/detail/HookMask.h"

#include <cstddef>
#include <cstring>

#include "platform/scene/Component.h"

namespace Platform::detail {

#if defined(__x86_64__) || defined(__aarch64__)
namespace {

// Under the Itanium C++ ABI (GCC and Clang on Linux) a pointer to a virtual member function holds
// 1 + the byte offset of its slot in the vtable; the slot of an object's vtable holds the final
// overrider. A class that does not override a hook has the base's function in that slot.
struct MemberRep {
  std::uintptr_t ptr;
  std::ptrdiff_t adj;
};

template <class M>
const void* SlotOf(const Component& c, M member) {
  static_assert(sizeof(M) == sizeof(MemberRep));
  MemberRep rep;
  std::memcpy(&rep, &member, sizeof rep);
  if ((rep.ptr & 1) == 0) return reinterpret_cast<const void*>(rep.ptr);
  const void* const* vtable = *reinterpret_cast<const void* const* const*>(&c);
  return vtable[(rep.ptr - 1) / sizeof(void*)];
}

struct Probe : Component {
  static std::uint8_t Mask(const Component& c) {
    static const Component plain;
    std::uint8_t mask = 0;
    if (SlotOf(c, &Probe::OnPhysicsStep) != SlotOf(plain, &Probe::OnPhysicsStep)) mask |= HookPhysicsStep;
    if (SlotOf(c, &Probe::OnFrame) != SlotOf(plain, &Probe::OnFrame)) mask |= HookFrame;
    if (SlotOf(c, &Probe::OnLateFrame) != SlotOf(plain, &Probe::OnLateFrame)) mask |= HookLateFrame;
    return mask;
  }
};

}  // namespace

std::uint8_t HookMask(const Component& c) {
  return Probe::Mask(c);
}
#else
std::uint8_t HookMask(const Component&) {
  return HookPhysicsStep | HookFrame | HookLateFrame;
}
#endif

}  // namespace Platform::detail
