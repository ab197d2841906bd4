// The frame loop: the order of one frame, the run slots and frame orders its phases walk, and
// the starts it runs before the first physics step and frame.

#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/detail/EngineData.h"
#include "platform/scene/detail/HookCall.h"
#include "platform/scene/detail/Prefetch.h"

namespace Platform {

template <void (Component::*Hook)()>
void Engine::Data::RunHook(const std::vector<HookEntry>& order, const char* hookName) {
  // The order is rebuilt between phases only, and nothing is freed before the end of the frame,
  // so every entry stays valid through the phase; an entry left for a component freed in an earlier
  // frame holds a retired slot whose flag stays off. The runnable flags sit in one array, so a
  // phase reads a component's memory only when it calls it.
  for (std::size_t i = 0, n = order.size(); i < n; ++i) {
    const HookEntry& e = order[i];
    if (!_runnable[e.slot]) continue;
    try {
      (e.component->*Hook)();
    } catch (const std::exception& ex) {
      detail::ReportHookException(*e.component, hookName, ex.what());
    } catch (...) {
      detail::ReportHookException(*e.component, hookName, "unknown exception");
    }
  }
}

void Engine::Data::AcquireRunSlot(Component& component) {
  if (component._runSlot != UINT32_MAX) return;
  if (!_freeRunSlots.empty()) {
    component._runSlot = _freeRunSlots.back();
    _freeRunSlots.pop_back();
  } else {
    component._runSlot = static_cast<std::uint32_t>(_runnable.size());
    _runnable.push_back(0);
    // Each slot is in use, free or retired: room for all of them in both lists, so freeing and
    // retiring (deaths) never allocate.
    if (_retiredRunSlots.capacity() < _runnable.capacity()) {
      _retiredRunSlots.reserve(_runnable.capacity());
      _freeRunSlots.reserve(_runnable.capacity());
    }
  }
  component.SyncRunnable();
}

void Engine::Data::ReleaseRunSlot(Component& component) {
  if (component._runSlot == UINT32_MAX) return;
  _runnable[component._runSlot] = 0;
  _freeRunSlots.push_back(component._runSlot);
  component._runSlot = UINT32_MAX;
}

void Engine::Data::RetireRunSlot(Component& component) {
  if (component._runSlot == UINT32_MAX) return;
  _runnable[component._runSlot] = 0;
  _retiredRunSlots.push_back(component._runSlot);
  component._runSlot = UINT32_MAX;
}

void Engine::Data::NoteOrderEnd(Scene* scene, SceneObject* object) {
  _orderEndScene = scene;
  _orderEndObject.Reset(object);
}

bool Engine::Data::FollowsFrameOrder(const SceneObject& object) const {
  if (_frameOrderVersion != _structureVersion) return false;  // rebuilt anyway
  const Scene* last = _scenes.empty() ? _persistent.get() : _scenes.back().get();
  if (object._scene != last) return false;
  // The order ends in an earlier scene (or is empty): every object of the last scene follows it.
  if (_orderEndScene != last) return true;
  // Scene lists only grow at the end (holes keep the order), so an object at or past the order's
  // last one follows it; when that one is gone, where the order ends is not known.
  const SceneObject* end = _orderEndObject.Get();
  return end != nullptr && end->_scene == last && end->_sceneIndex <= object._sceneIndex;
}

void Engine::Data::NoteComponentAdded(Component& component) {
  SceneObject& object = *component._sceneObject;
  if (!FollowsFrameOrder(object)) {
    NoteStructureChanged();
    return;
  }
  _appended.emplace_back(component);
  NoteOrderEnd(object._scene, &object);
}

void Engine::Data::RefreshFrameOrder() {
  if (_frameOrderVersion == _structureVersion) {
    for (const auto& r : _appended) {
      Component* c = r.Get();
      if (c == nullptr) continue;
      _frameOrder.push_back(c);
      if (c->_hooks & detail::HookPhysicsStep) _physicsOrder.push_back({c, c->_runSlot});
      if (c->_hooks & detail::HookFrame) _onFrameOrder.push_back({c, c->_runSlot});
      if (c->_hooks & detail::HookLateFrame) _lateOrder.push_back({c, c->_runSlot});
    }
    _appended.clear();
    // Rebuilt once the freed components it still names reach half of it, so that their entries
    // and slots do not pile up while no other change rebuilds it.
    if (_retiredRunSlots.size() * 2 <= _frameOrder.size()) return;
  }
  _appended.clear();
  // The new order names no freed component: their slots may serve again.
  _freeRunSlots.insert(_freeRunSlots.end(), _retiredRunSlots.begin(), _retiredRunSlots.end());
  _retiredRunSlots.clear();
  _frameOrder.clear();
  _physicsOrder.clear();
  _onFrameOrder.clear();
  _lateOrder.clear();
  NoteOrderEnd(nullptr, nullptr);
  auto add = [this](Scene& scene) {
    for (const auto& o : scene._objects) {
      if (o == nullptr) continue;
      if (!o->_components.empty()) NoteOrderEnd(&scene, o.get());
      for (const auto& c : o->_components) {
        _frameOrder.push_back(c.get());
        if (c->_hooks & detail::HookPhysicsStep) _physicsOrder.push_back({c.get(), c->_runSlot});
        if (c->_hooks & detail::HookFrame) _onFrameOrder.push_back({c.get(), c->_runSlot});
        if (c->_hooks & detail::HookLateFrame) _lateOrder.push_back({c.get(), c->_runSlot});
      }
    }
  };
  add(*_persistent);
  for (const auto& s : _scenes) add(*s);
  _frameOrderVersion = _structureVersion;
}

void Engine::RunFrame(float unscaledFrameTime) {
  if (_data->_inFrame) {
    Log::Error("Engine.RunFrame: a frame is already running");
    return;
  }
  if (!(unscaledFrameTime >= 0.0f)) unscaledFrameTime = 0.0f;
  _data->_inFrame = true;
  detail::TimeState& t = detail::g_time;
  ++t.frameCount;
  t.unscaledFrameTime = unscaledFrameTime;
  t.unscaledTime += unscaledFrameTime;
  t.frameTime = unscaledFrameTime * t.timeScale;
  t.gameTime += t.frameTime;

  // 1. Input events.
  for (std::size_t i = 0; i < _data->_subsystems.size(); ++i) {
    detail::CallSubsystem(*_data->_subsystems[i], "OnFrameBegin", &Subsystem::OnFrameBegin);
  }
  // 2. Pending starts.
  _data->RunPendingStarts();
  // 3. Physics steps.
  t.fixedAccumulator += t.frameTime;
  int steps = 0;
  while (t.fixedAccumulator + detail::TimeEpsilon >= t.fixedStep && steps < t.maxFixedSteps) {
    t.fixedAccumulator -= t.fixedStep;
    t.fixedTime += t.fixedStep;
    ++steps;
    t.inFixedStep = true;
    _data->RefreshFrameOrder();
    _data->RunHook<&Component::OnPhysicsStep>(_data->_physicsOrder, "OnPhysicsStep");
    for (std::size_t i = 0; i < _data->_subsystems.size(); ++i) {
      detail::CallSubsystem(*_data->_subsystems[i], "OnFixedStep", &Subsystem::OnFixedStep);
    }
    t.inFixedStep = false;
  }
  // A frame too slow for its steps drops the rest instead of owing it to the next frames.
  if (t.fixedAccumulator >= t.fixedStep)
    t.fixedAccumulator = std::fmod(t.fixedAccumulator, double(t.fixedStep));
  if (t.fixedAccumulator < 0.0) t.fixedAccumulator = 0.0;
  // 4. Starts of components the steps created.
  _data->RunPendingStarts();
  // 5. Frame.
  _data->RefreshFrameOrder();
  _data->RunHook<&Component::OnFrame>(_data->_onFrameOrder, "OnFrame");
  // 6. Routines, then delayed calls.
  _data->_routines->ResumeDue();
  _data->RunDelayedCalls();
  // 7. Late frame.
  _data->RefreshFrameOrder();
  _data->RunHook<&Component::OnLateFrame>(_data->_lateOrder, "OnLateFrame");
  for (std::size_t i = 0; i < _data->_subsystems.size(); ++i) {
    detail::CallSubsystem(*_data->_subsystems[i], "OnLateFrame", &Subsystem::OnLateFrame);
  }
  // 8. Deferred destruction.
  _data->ProcessDestruction();
  // 9. Render.
  for (std::size_t i = 0; i < _data->_subsystems.size(); ++i) {
    detail::CallSubsystem(*_data->_subsystems[i], "OnRender", &Subsystem::OnRender);
  }
  _data->_inFrame = false;
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame();
}

void Engine::Data::QueueStart(Component& component) {
  component._startQueued = true;
  _startQueue.emplace_back(component);
}

void Engine::Data::RunPendingStarts() {
  // By index: OnStart may create components whose starts join this same pass. The components
  // are fetched a few ahead: thousands of copies may start in one pass.
  constexpr std::size_t Ahead = 8;
  for (std::size_t i = 0; i < _startQueue.size(); ++i) {
    if (i + Ahead < _startQueue.size()) detail::Prefetch(_startQueue[i + Ahead].Get());
    Component* c = _startQueue[i].Get();
    if (c == nullptr) continue;
    c->_startQueued = false;
    // Disabled before its start: it is queued again when it is next enabled.
    if (c->_started || !c->_live) continue;
    c->_started = true;
    c->SyncRunnable();
    detail::CallHook(*c, "OnStart", [c] { c->OnStart(); });
  }
  _startQueue.clear();
}

void Engine::Shutdown() {
  if (_data->_shutDown) return;
  _data->_shutDown = true;
  // The order may still name freed components (their slots retired): take it afresh.
  if (!_data->_retiredRunSlots.empty()) _data->NoteStructureChanged();
  _data->RefreshFrameOrder();
  std::vector<Ref<Component>> all(_data->_frameOrder.begin(), _data->_frameOrder.end());
  for (auto& ref : all) {
    Component* c = ref.Get();
    if (c == nullptr || !c->_live) continue;
    detail::CallHook(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  }
  for (const auto& s : _data->_scenes) UnloadScene(*s);
  _data->DestroyRoots(*_data->_persistent);
  _data->ProcessDestruction();
}

}  // namespace Platform
