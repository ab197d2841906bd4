#pragma once
// Routines: C++20 coroutines run by the engine on a component.
//
//   Routine Blink(Renderer* r) {
//     for (int i = 0; i < 3; ++i) { r->SetVisible(false); co_await WaitSeconds(0.1f); r->SetVisible(true); }
//   }
//   StartRoutine(Blink(renderer));   // runs at once up to its first wait
//
// Inside a routine, co_await one of: NextFrame(), WaitFrames(n), WaitSeconds(s) (game time),
// WaitRealSeconds(s) (unscaled time), another Routine (runs it inside this one and continues when it
// ends; its exception propagates), or a RoutineHandle of a started routine (continues once it ends).
// Waiting routines resume in the routines phase of the frame (see Component.h), in start order.
// A routine stops when its component's scene object is deactivated or destroyed, when its component
// is destroyed, or on StopRoutine/StopAllRoutines. An exception escaping a started routine is logged
// at error level and ends it.

#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/core/StdCompat.h"
#include "platform/scene/detail/RoutineFrames.h"

namespace Platform {

class Component;
class Routine;

namespace detail {
class RoutineScheduler;

enum class WaitKind : std::uint8_t { Unset, Finished, Frames, GameSeconds, RealSeconds, Routine };

// Where a suspending routine leaves what it waits for; the scheduler reads it after every resume.
struct WaitRequest {
  WaitKind kind = WaitKind::Unset;
  coro::coroutine_handle<> leaf;
  std::int64_t frame = 0;
  double until = 0.0;
  std::uint32_t otherIndex = 0;
  std::uint32_t otherGeneration = 0;
};
inline WaitRequest g_wait;

void PostFrames(coro::coroutine_handle<> leaf, int frames);
void PostSeconds(coro::coroutine_handle<> leaf, float seconds, bool realTime);
struct FramesAwaiter;
struct SecondsAwaiter;
struct ChildAwaiter;
struct OtherAwaiter;
}  // namespace detail

/// Weak handle to a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  /// True while the routine has neither finished nor been stopped.
  bool IsRunning() const;
  bool operator==(const RoutineHandle&) const = default;

 private:
  friend class detail::RoutineScheduler;
  friend struct detail::OtherAwaiter;
  RoutineHandle(std::uint32_t index, std::uint32_t generation) : _index(index), _generation(generation) {}
  std::uint32_t _index = 0;
  std::uint32_t _generation = 0;
};

/// Waits until the routines phase of the next frame.
struct NextFrame {};
/// Waits until the routines phase n frames later; n <= 0 does not wait.
struct WaitFrames {
  int frames;
};
/// Waits until at least this many seconds of game time have passed; 0 or less does not wait.
struct WaitSeconds {
  float seconds;
};
/// Like WaitSeconds in unscaled time: runs on while the game is paused by a time scale of 0.
struct WaitRealSeconds {
  float seconds;
};

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    coro::coroutine_handle<> parent;  // the routine awaiting this one, if nested
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct Final {
        bool await_ready() noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept {
          if (h.promise().parent) return h.promise().parent;
          detail::g_wait.kind = detail::WaitKind::Finished;
          return coro::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return Final{};
    }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    // Frames are kept and reused (see RoutineFrames.h).
    static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      detail::FreeRoutineFrame(frame, size);
    }

    // Only the engine's waits may be awaited, so the scheduler always knows what a routine waits for.
    detail::FramesAwaiter await_transform(NextFrame);
    detail::FramesAwaiter await_transform(WaitFrames w);
    detail::SecondsAwaiter await_transform(WaitSeconds w);
    detail::SecondsAwaiter await_transform(WaitRealSeconds w);
    detail::ChildAwaiter await_transform(Routine&& child);
    detail::OtherAwaiter await_transform(RoutineHandle other);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _handle = std::exchange(o._handle, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }
  /// False for a default-constructed or moved-from routine.
  bool IsValid() const { return static_cast<bool>(_handle); }

 private:
  friend class detail::RoutineScheduler;
  friend struct detail::ChildAwaiter;
  explicit Routine(Handle h) : _handle(h) {}
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle Release() { return std::exchange(_handle, {}); }

  Handle _handle;
};

namespace detail {
struct FramesAwaiter {
  int frames;
  bool await_ready() const noexcept { return frames <= 0; }
  void await_suspend(coro::coroutine_handle<> h) const noexcept { detail::PostFrames(h, frames); }
  void await_resume() const noexcept {}
};
struct SecondsAwaiter {
  float seconds;
  bool realTime;
  bool await_ready() const noexcept { return !(seconds > 0.0f); }
  void await_suspend(coro::coroutine_handle<> h) const noexcept { detail::PostSeconds(h, seconds, realTime); }
  void await_resume() const noexcept {}
};
struct ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child._handle; }
  coro::coroutine_handle<> await_suspend(Routine::Handle parent) noexcept {
    child._handle.promise().parent = parent;
    return child._handle;
  }
  void await_resume() {
    if (child._handle && child._handle.promise().exception)
      std::rethrow_exception(child._handle.promise().exception);
  }
};
struct OtherAwaiter {
  RoutineHandle other;
  bool await_ready() const noexcept { return !other.IsRunning(); }
  void await_suspend(coro::coroutine_handle<> h) const noexcept {
    detail::g_wait = {detail::WaitKind::Routine, h, 0, 0.0, other._index, other._generation};
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

inline detail::FramesAwaiter Routine::promise_type::await_transform(NextFrame) {
  return {1};
}
inline detail::FramesAwaiter Routine::promise_type::await_transform(WaitFrames w) {
  return {w.frames};
}
inline detail::SecondsAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
  return {w.seconds, false};
}
inline detail::SecondsAwaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
  return {w.seconds, true};
}
inline detail::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return {std::move(child)};
}
inline detail::OtherAwaiter Routine::promise_type::await_transform(RoutineHandle other) {
  return {other};
}

}  // namespace Platform
