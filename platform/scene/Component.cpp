/*
 * Switches a component between live and not live, and passes its routines and delayed calls on to
 * the engine. UpdateLive derives the live state from the enabled flag, the destroy request and the
 * object's activity, and runs the hooks when it changes. The component's own counts let
 * StopAllRoutines and the cancels return early when nothing is pending. The engine is reached
 * through the scene object, a pointer that starts null, so such calls do not work in a derived
 * class's constructor.
 */
#include "platform/scene/Component.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/Engine.h"
#include "platform/scene/detail/EngineAccess.h"
#include "platform/scene/detail/HookCall.h"
#include "platform/scene/detail/InvokeTable.h"
#include "platform/scene/detail/RoutineScheduler.h"

namespace Platform {

namespace detail {

void ReportHookException(const Component& component, const char* hook, const std::string& what) {
  Log::Error("Exception in " + component.GetTypeName() + "." + hook + " on '" + component.GetName() +
             "': " + what);
}

}  // namespace detail

// Defined here, where InvokeTable is a complete type, because the unique_ptr member needs that to
// delete it.
Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const {
  return _sceneObject->GetTransform();
}

Engine& Component::GetEngine() const {
  return _sceneObject->GetEngine();
}

const std::string& Component::GetName() const {
  return _sceneObject->GetName();
}

std::string Component::GetTypeName() const {
  if (const std::string* registered = ComponentTypes::FindName(_typeId)) return *registered;
  // typeid of the dereferenced pointer gives the class of the actual object, not Component.
  return ComponentTypes::Demangle(typeid(*this));
}

bool Component::IsDestroyed() const {
  return _destroyRequested || _sceneObject->IsDestroyed();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // Before creation only the flag is kept and no hook runs.
  if (_created) UpdateLive();
}

void Component::UpdateLive() {
  bool shouldLive = _enabled && !_destroyRequested && _sceneObject->IsActiveInHierarchy();
  if (shouldLive == _live) return;
  // Stored before the hooks run, as a hook may call SetEnabled. If OnEnable disables the
  // component, the nested call finds _live true, runs the whole disable branch and returns to a
  // _live that is false, so no start is queued.
  _live = shouldLive;
  SyncRunnable();
  Engine& engine = _sceneObject->GetEngine();
  if (shouldLive) {
    OnLiveChanged();
    detail::CallHook(*this, "OnEnable", [this] { OnEnable(); });
    if (_live && !_started && !_startQueued) detail::EngineAccess::QueueStart(engine, *this);
  } else {
    // _live is already false, so a delayed call requested in OnDisable is ignored instead of
    // outliving this cancel.
    if (_invokeCount > 0) CancelInvoke();
    detail::CallHook(*this, "OnDisable", [this] { OnDisable(); });
    // An OnDisable that enabled it again has already brought it back to life.
    if (!_live) OnLiveChanged();
  }
}

void Component::SyncRunnable() {
  // UINT32_MAX means the component has no slot. One that is live but not started stays unrunnable,
  // which keeps OnFrame behind OnStart.
  if (_runSlot != UINT32_MAX)
    detail::EngineAccess::SetRunnable(_sceneObject->GetEngine(), _runSlot, _live && _started);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine.IsValid()) return {};
  // The test is the object's activity, not _live: a disabled component on an active object can
  // still start a routine.
  if (!_sceneObject->IsActiveInHierarchy() || _destroyRequested) {
    Log::Warning("StartRoutine: '" + GetName() + "' is inactive, so " + GetTypeName() +
                 " cannot start a routine");
    return {};
  }
  return detail::EngineAccess::Routines(_sceneObject->GetEngine()).Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle routine) {
  detail::EngineAccess::Routines(_sceneObject->GetEngine()).Stop(routine);
}

void Component::StopAllRoutines() {
  if (_routineCount > 0) detail::EngineAccess::Routines(_sceneObject->GetEngine()).StopAll(*this);
}

void Component::RegisterInvoke(std::string name, std::function<void()> call) {
  if (!_invokables) _invokables = std::make_unique<detail::InvokeTable>();
  // Registering a name again replaces its call, so the table holds each name once.
  for (auto& [n, f] : _invokables->entries) {
    if (n == name) {
      f = std::move(call);
      return;
    }
  }
  _invokables->entries.emplace_back(std::move(name), std::move(call));
}

void Component::Invoke(std::string_view name, float delaySeconds) {
  InvokeRepeating(name, delaySeconds, 0.0f);
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds) {
  if (!_invokables || _invokables->Find(name) == nullptr) {
    Log::Warning("Invoke: " + GetTypeName() + " on '" + GetName() + "' has no delayed call named '" +
                 std::string(name) + "'");
    return;
  }
  if (!_live) {
    // A disabled component's delayed calls are cancelled; scheduling one would only be dropped.
    return;
  }
  detail::EngineAccess::ScheduleInvoke(_sceneObject->GetEngine(), *this, name, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() {
  // An empty name with the flag set stands for all delayed calls; the overload below passes one
  // name with it clear.
  if (_invokeCount > 0) detail::EngineAccess::CancelInvokes(_sceneObject->GetEngine(), *this, {}, true);
}

void Component::CancelInvoke(std::string_view name) {
  if (_invokeCount > 0) detail::EngineAccess::CancelInvokes(_sceneObject->GetEngine(), *this, name, false);
}

bool Component::IsInvoking() const {
  return _invokeCount > 0;
}

bool Component::IsInvoking(std::string_view name) const {
  return _invokeCount > 0 && detail::EngineAccess::HasInvoke(_sceneObject->GetEngine(), *this, name, false);
}

}  // namespace Platform
