#include "platform/scene/detail/RoutineScheduler.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Time.h"

namespace Platform {

namespace detail {

namespace {
// Game-time comparisons forgive the rounding of summed frame times.
constexpr double TimeEpsilon = 1e-6;
}  // namespace

void PostFrames(coro::coroutine_handle<> leaf, int frames) {
  g_wait = {WaitKind::Frames, leaf, Time::FrameCount() + frames, 0.0, 0, 0};
}

void PostSeconds(coro::coroutine_handle<> leaf, float seconds, bool realTime) {
  double now = realTime ? Time::UnscaledTime() : Time::GameTime();
  g_wait = {realTime ? WaitKind::RealSeconds : WaitKind::GameSeconds, leaf, 0, now + seconds, 0, 0};
}

RoutineScheduler::RoutineScheduler() {
  _current = this;
  // Room for the routines a game keeps running at once (hit flickers, timers), so their number
  // rising by a few in play does not grow the tables.
  constexpr std::size_t Expected = 256;
  _entries.reserve(Expected);
  _free.reserve(Expected);
  _order.reserve(Expected);
  _seen.reserve(Expected);
  _stopping.reserve(16);
}

RoutineScheduler::~RoutineScheduler() {
  Clear();
  if (_current == this) _current = nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  return h._generation != 0 && h._index < _entries.size() && _entries[h._index].used &&
         _entries[h._index].generation == h._generation;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  std::uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(_entries.size());
    _entries.emplace_back();
  }
  Entry& e = _entries[index];
  e.top = routine.Release();
  e.leaf = e.top;
  e.owner = &owner;
  e.ownerHandle = owner.GetHandle();
  e.wait = {};
  e.used = true;
  e.running = false;
  e.stopRequested = false;
  std::uint32_t generation = e.generation;
  ++owner._routineCount;
  ++_runningCount;
  _order.push_back(index);
  Step(index);
  return RoutineHandle(index, generation);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Entry& e = _entries[handle._index];
  if (e.running) {
    e.stopRequested = true;  // it is on the stack right now; freed when it suspends
  } else {
    Free(handle._index);
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  // Newest first: an owner's routines are usually among the last started (a hit's flicker, just
  // begun when the hit takes the object out of play), so the search seldom walks far. They are
  // then stopped oldest first, as started; whatever a stopped routine's locals start meanwhile is
  // stopped by the next round.
  for (;;) {
    _stopping.clear();
    int left = owner._routineCount;
    for (std::size_t k = _order.size(); k-- > 0 && left > 0;) {
      const std::uint32_t i = _order[k];
      const Entry& e = _entries[i];
      if (!e.used || e.owner != &owner) continue;
      // A reused slot may be listed twice; it counts once.
      if (std::find_if(_stopping.begin(), _stopping.end(), [i](const auto& s) { return s.first == i; }) !=
          _stopping.end())
        continue;
      --left;
      if (!e.stopRequested) _stopping.emplace_back(i, e.generation);
    }
    if (_stopping.empty()) return;
    for (std::size_t n = _stopping.size(); n-- > 0;) {
      const auto [i, generation] = _stopping[n];
      Entry& e = _entries[i];
      // Stopping an earlier one may have ended this one, or given its slot to another routine.
      if (!e.used || e.generation != generation || e.owner != &owner) continue;
      if (e.running) {
        e.stopRequested = true;  // on the stack right now; freed when it suspends
      } else {
        Free(i);
      }
    }
  }
}

void RoutineScheduler::Clear() {
  for (std::uint32_t i = 0; i < _entries.size(); ++i) {
    if (_entries[i].used && !_entries[i].running) Free(i);
  }
  _order.clear();
}

bool RoutineScheduler::IsDue(const Entry& e) const {
  switch (e.wait.kind) {
    case WaitKind::Frames:
      return Time::FrameCount() >= e.wait.frame;
    case WaitKind::GameSeconds:
      return Time::GameTime() + TimeEpsilon >= e.wait.until;
    case WaitKind::RealSeconds:
      return Time::UnscaledTime() + TimeEpsilon >= e.wait.until;
    case WaitKind::Routine:
      return !IsRunning(RoutineHandle(e.wait.otherIndex, e.wait.otherGeneration));
    default:
      return true;
  }
}

void RoutineScheduler::Step(std::uint32_t index) {
  coro::coroutine_handle<> leaf = _entries[index].leaf;
  _entries[index].running = true;
  _entries[index].steppedPass = _pass;
  WaitRequest saved = g_wait;  // a routine may start another one inside its step
  g_wait = {};
  leaf.resume();
  WaitRequest got = g_wait;
  g_wait = saved;
  // Re-read: routines started during the step may have grown the table.
  Entry& e = _entries[index];
  e.running = false;
  if (got.kind == WaitKind::Finished || got.kind == WaitKind::Unset) {
    if (e.top.promise().exception) {
      std::string what = "unknown exception";
      try {
        std::rethrow_exception(e.top.promise().exception);
      } catch (const std::exception& ex) {
        what = ex.what();
      } catch (...) {
      }
      const Component* owner = HandleTable::IsAlive(e.ownerHandle) ? e.owner : nullptr;
      Log::Error("Exception in a routine of " +
                 (owner ? owner->GetTypeName() + " on '" + owner->GetName() + "'"
                        : std::string("a destroyed component")) +
                 ": " + what);
    }
    Free(index);
    return;
  }
  if (e.stopRequested) {
    Free(index);
    return;
  }
  e.wait = got;
  e.leaf = got.leaf;
}

void RoutineScheduler::Free(std::uint32_t index) {
  Entry& e = _entries[index];
  if (!e.used) return;
  e.used = false;
  e.stopRequested = false;
  --_runningCount;
  if (HandleTable::IsAlive(e.ownerHandle)) --e.owner->_routineCount;
  e.owner = nullptr;
  e.generation = e.generation == UINT32_MAX ? 1 : e.generation + 1;
  Routine::Handle top = e.top;
  e.top = {};
  e.leaf = {};
  _free.push_back(index);
  _orderDirty = true;
  // Last: destroying the frame runs destructors of its locals, which may reach the scheduler.
  if (top) top.destroy();
}

void RoutineScheduler::ResumeDue() {
  ++_pass;  // routines started from here on belong to this pass and wait for the next
  // Routines started during this pass are appended and looked at too (they wait at least a frame).
  for (std::size_t k = 0; k < _order.size(); ++k) {
    std::uint32_t i = _order[k];
    Entry& e = _entries[i];
    if (!e.used || e.running || e.steppedPass == _pass) continue;
    if (!HandleTable::IsAlive(e.ownerHandle)) {
      Free(i);
      continue;
    }
    if (IsDue(e)) Step(i);
  }
  if (_orderDirty) {
    // Keep start order; a reused slot appears once, at its newest start. Done in place with a
    // kept scratch table, so the order keeps its room and nothing is allocated once warmed up.
    constexpr std::uint32_t Dropped = UINT32_MAX;
    _seen.assign(_entries.size(), 0);
    for (std::size_t k = _order.size(); k-- > 0;) {
      std::uint32_t& i = _order[k];
      if (_entries[i].used && !_seen[i]) {
        _seen[i] = 1;
      } else {
        i = Dropped;
      }
    }
    _order.erase(std::remove(_order.begin(), _order.end(), Dropped), _order.end());
    _orderDirty = false;
  }
}

}  // namespace detail

bool RoutineHandle::IsRunning() const {
  const detail::RoutineScheduler* s = detail::RoutineScheduler::Current();
  return s != nullptr && s->IsRunning(*this);
}

}  // namespace Platform
