#include "platform/scene/detail/HookMask.h"

#include <cstddef>
#include <cstring>

#include "platform/scene/Component.h"

namespace Platform::detail {

namespace {

// Every hook by an ordinary virtual call: always right, a little slower.
struct Virtual : Component {
  static void PhysicsStep(Component* c) { static_cast<Virtual*>(c)->OnPhysicsStep(); }
  static void Frame(Component* c) { static_cast<Virtual*>(c)->OnFrame(); }
  static void LateFrame(Component* c) { static_cast<Virtual*>(c)->OnLateFrame(); }
};

#if (defined(__x86_64__) || defined(__aarch64__)) && defined(__ELF__)
// Under the Itanium C++ ABI (GCC and Clang on Linux) a pointer to a virtual member function holds
// 1 + the byte offset of its slot in the vtable, and the slot of an object's vtable holds the final
// overrider (or a thunk that adjusts `this` for it), called with `this` as its first argument.
// A class that does not override a hook has the base's function in that slot.
struct MemberRep {
  std::uintptr_t ptr;
  std::ptrdiff_t adj;
};

template <class M>
void* SlotOf(const Component& c, M member) {
  static_assert(sizeof(M) == sizeof(MemberRep));
  MemberRep rep;
  std::memcpy(&rep, &member, sizeof rep);
  if ((rep.ptr & 1) == 0 || rep.adj != 0) return nullptr;
  void* const* vtable = *reinterpret_cast<void* const* const*>(&c);
  return vtable[(rep.ptr - 1) / sizeof(void*)];
}

struct Probe : Component {
  static ResolvedHooks Resolve(const Component& c) {
    static const Component plain;
    ResolvedHooks r;
    void* step = SlotOf(c, &Probe::OnPhysicsStep);
    void* frame = SlotOf(c, &Probe::OnFrame);
    void* late = SlotOf(c, &Probe::OnLateFrame);
    if (step == nullptr || frame == nullptr || late == nullptr) {
      return {HookPhysicsStep | HookFrame | HookLateFrame, &Virtual::PhysicsStep, &Virtual::Frame,
              &Virtual::LateFrame};
    }
    if (step != SlotOf(plain, &Probe::OnPhysicsStep)) {
      r.mask |= HookPhysicsStep;
      r.physicsStep = reinterpret_cast<HookFn>(step);
    }
    if (frame != SlotOf(plain, &Probe::OnFrame)) {
      r.mask |= HookFrame;
      r.frame = reinterpret_cast<HookFn>(frame);
    }
    if (late != SlotOf(plain, &Probe::OnLateFrame)) {
      r.mask |= HookLateFrame;
      r.lateFrame = reinterpret_cast<HookFn>(late);
    }
    return r;
  }
};

}  // namespace

ResolvedHooks ResolveHooks(const Component& c) {
  return Probe::Resolve(c);
}
#else
}  // namespace

ResolvedHooks ResolveHooks(const Component&) {
  return {HookPhysicsStep | HookFrame | HookLateFrame, &Virtual::PhysicsStep, &Virtual::Frame,
          &Virtual::LateFrame};
}
#endif

}  // namespace Platform::detail
