// Delayed calls by name (Invoke): due in game time, run after the routines, in due order.

#include <algorithm>

#include "platform/scene/Time.h"
#include "platform/scene/detail/EngineData.h"
#include "platform/scene/detail/HookCall.h"
#include "platform/scene/detail/InvokeTable.h"

namespace Platform {

void Engine::Data::ScheduleInvoke(Component& owner, std::string_view name, float delay, float repeat) {
  _delayedCalls.push_back({Ref<Component>(owner), std::string(name), Time::GameTime() + std::max(0.0f, delay),
                           repeat, ++_delayedCallSequence, false});
  ++owner._invokeCount;
}

void Engine::Data::CancelInvokes(Component& owner, std::string_view name, bool all) {
  // Newest first, and done once the owner has none left: a pooled clone handed back finds its
  // lifetime call at once, however many calls cancelled earlier this frame are still listed.
  for (auto it = _delayedCalls.rbegin(); it != _delayedCalls.rend() && owner._invokeCount > 0; ++it) {
    DelayedCall& call = *it;
    if (call.cancelled || call.owner.Get() != &owner) continue;
    if (!all && call.name != name) continue;
    call.cancelled = true;
    --owner._invokeCount;
  }
}

bool Engine::Data::HasInvoke(const Component& owner, std::string_view name, bool all) const {
  for (const auto& call : _delayedCalls) {
    if (!call.cancelled && call.owner.Get() == &owner && (all || call.name == name)) return true;
  }
  return false;
}

void Engine::Data::RunDelayedCalls() {
  if (_delayedCalls.empty()) return;
  double now = Time::GameTime();
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < _delayedCalls.size(); ++i) {
    const DelayedCall& c = _delayedCalls[i];
    if (!c.cancelled && c.due <= now + detail::TimeEpsilon) due.push_back(i);
  }
  std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
    const DelayedCall& x = _delayedCalls[a];
    const DelayedCall& y = _delayedCalls[b];
    return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
  });
  for (std::size_t index : due) {
    DelayedCall& call = _delayedCalls[index];
    if (call.cancelled) continue;
    Component* owner = call.owner.Get();
    std::string name = call.name;
    if (call.repeat > 0.0f) {
      call.due += call.repeat;
    } else {
      call.cancelled = true;
      if (owner != nullptr) --owner->_invokeCount;
    }
    if (owner == nullptr || !owner->_live || !owner->_invokables) continue;
    if (const auto* fn = owner->_invokables->Find(name)) {
      auto copy = *fn;  // the table may change during the call
      detail::CallHook(*owner, name.c_str(), copy);
    }
  }
  std::erase_if(_delayedCalls, [](const DelayedCall& c) { return c.cancelled || c.owner.IsEmpty(); });
}

}  // namespace Platform
