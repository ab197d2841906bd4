#pragma once
// Internal: the engine's table of running routines. Components reach it through StartRoutine.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"

namespace Platform::detail {

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the routine at once up to its first wait; the handle is not running when it ended there.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  /// Resumes every routine whose wait is over (the routines phase of a frame).
  void ResumeDue();
  /// Stops every routine (engine shutdown).
  void Clear();
  std::size_t RunningCount() const { return _runningCount; }

  static RoutineScheduler* Current() { return _current; }
  bool IsRunning(RoutineHandle h) const;

 private:
  struct Entry {
    Routine::Handle top;
    coro::coroutine_handle<> leaf;
    Component* owner = nullptr;
    detail::HandleId ownerHandle;
    WaitRequest wait;
    std::uint32_t generation = 1;
    bool used = false;
    bool running = false;
    bool stopRequested = false;
    std::uint64_t steppedPass = 0;  // the ResumeDue pass that last stepped it
  };

  // Resumes one entry and files what it waits for next; frees it when it ended or was stopped.
  void Step(std::uint32_t index);
  bool IsDue(const Entry& e) const;
  void Free(std::uint32_t index);

  std::vector<Entry> _entries;
  std::vector<std::uint32_t> _free;
  std::vector<std::uint32_t> _order;                               // running entries in start order
  std::vector<char> _seen;                                         // scratch of ResumeDue's tidying, by entry
  std::vector<std::pair<std::uint32_t, std::uint32_t>> _stopping;  // StopAll's finds: slot, generation
  bool _orderDirty = false;
  std::uint64_t _pass = 1;
  std::size_t _runningCount = 0;
  static inline RoutineScheduler* _current = nullptr;
};

}  // namespace Platform::detail
