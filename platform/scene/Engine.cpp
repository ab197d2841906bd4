/*
 * Brings the engine up and takes it down, and gives the rest of the program access to its state,
 * which all lives in the Data object. The constructor publishes the engine before it builds the
 * persistent scene and the routine scheduler. The destructor first destroys objects in rounds,
 * then drops pending work, scenes, subsystems and extensions, and withdraws the current pointer at
 * the very end. Most other methods forward to Data, and the EngineAccess functions do the same for
 * components and scene objects.
 */
#include "platform/scene/Engine.h"

#include <cassert>
#include <exception>

#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/detail/EngineAccess.h"
#include "platform/scene/detail/EngineData.h"

namespace Platform {

namespace detail {

// Logs an exception instead of passing it on, so one failing subsystem does not keep the others
// from being called. The destructor depends on this: an exception escaping from it would end the
// program.
void CallSubsystem(Subsystem& s, const char* what, void (Subsystem::*fn)()) {
  try {
    (s.*fn)();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in subsystem ") + what + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("Exception in subsystem ") + what + ": unknown exception");
  }
}

}  // namespace detail

Engine::Engine(EngineSettings settings) : _data(std::make_unique<Data>(*this, settings)) {
  assert(_current == nullptr && "only one engine may exist at a time");
  _current = this;
  // The clock is global, so values left by an earlier engine are cleared before anything is
  // created here.
  detail::g_time = {};
  Random::SetSeed(settings.randomSeed);
  _data->_persistent.reset(new Scene(*this, "Persistent", {}, true));
  _data->_routines = std::make_unique<detail::RoutineScheduler>();
}

Engine::~Engine() {
  _data->_tearingDown = true;
  // Objects created by teardown hooks (a look-up that creates on demand) are torn down as well.
  for (int round = 0; round < 8; ++round) {
    // Counts before destroying, so an empty world leaves at once. If an OnDestroy in round 0
    // creates an object, round 1 destroys it and round 2 finds nothing and stops. The limit of 8
    // keeps hooks that create something every time from looping forever.
    bool any = _data->_persistent->GetObjectCount() != 0;
    for (const auto& s : _data->_scenes) any = any || s->GetObjectCount() != 0;
    if (!any) break;
    _data->DestroyRoots(*_data->_persistent);
    for (const auto& s : _data->_scenes) UnloadScene(*s);
    _data->ProcessDestruction();
  }
  // The scheduler is emptied here but freed further down, because EngineAccess::Routines
  // dereferences it and teardown code may still ask for it.
  _data->_routines->Clear();
  _data->_delayedCalls.clear();
  _data->_scenes.clear();
  _data->_persistent.reset();
  // Detaches in reverse order of attachment, and all of them before any is freed, so OnDetach can
  // still look up another subsystem. The scenes are gone by now, so OnDetach must not use
  // GetPersistentScene.
  for (auto it = _data->_subsystems.rbegin(); it != _data->_subsystems.rend(); ++it) {
    detail::CallSubsystem(**it, "OnDetach", &Subsystem::OnDetach);
  }
  _data->_subsystems.clear();
  _data->_extensions.clear();  // the data files' templates and assets
  _data->_routines.reset();
  _current = nullptr;
}

void Engine::RunFrame() {
  RunFrame(_data->_settings.frameTime);
}
bool Engine::IsInFrame() const {
  return _data->_inFrame;
}
const EngineSettings& Engine::GetSettings() const {
  return _data->_settings;
}
void Engine::SetFrameTime(float seconds) {
  _data->_settings.frameTime = seconds;
}
void Engine::RequestQuit() {
  _data->_quitRequested = true;
}
bool Engine::IsQuitRequested() const {
  return _data->_quitRequested;
}
Scene* Engine::GetActiveScene() const {
  return _data->_activeScene;
}
Scene& Engine::GetPersistentScene() const {
  return *_data->_persistent;
}
std::size_t Engine::GetSceneCount() const {
  return _data->_scenes.size();
}
// The index is not checked; it must be below GetSceneCount().
Scene& Engine::GetSceneAt(std::size_t index) const {
  return *_data->_scenes[index];
}
HostExtension* Engine::FindExtension(TypeId type) {
  for (auto& [key, extension] : _data->_extensions) {
    if (key == type) return extension.get();
  }
  return nullptr;
}
// The same type is not looked for first: a second entry would be kept, but FindExtension returns
// the earlier one.
HostExtension& Engine::AddExtension(TypeId type, std::unique_ptr<HostExtension> extension) {
  HostExtension& ref = *extension;
  _data->_extensions.emplace_back(type, std::move(extension));
  return ref;
}
void Engine::AttachSubsystem(std::unique_ptr<Subsystem> subsystem) {
  Subsystem& ref = *subsystem;
  _data->_subsystems.push_back(std::move(subsystem));
  // Runs once the subsystem is listed, so OnAttach can already find it through GetSubsystem. An
  // exception from it reaches the caller.
  ref.OnAttach(*this);
}
std::size_t Engine::SubsystemCount() const {
  return _data->_subsystems.size();
}
Subsystem& Engine::SubsystemAt(std::size_t index) const {
  return *_data->_subsystems[index];
}

// ---- What components and scene objects reach ---------------------------------------------

namespace detail {

RoutineScheduler& EngineAccess::Routines(Engine& engine) {
  return *engine._data->_routines;
}
void EngineAccess::NoteComponentAdded(Engine& engine, Component& component) {
  engine._data->NoteComponentAdded(component);
}
void EngineAccess::SetRunnable(Engine& engine, std::uint32_t slot, bool runnable) {
  engine._data->_runnable[slot] = runnable;
}
void EngineAccess::AcquireRunSlot(Engine& engine, Component& component) {
  engine._data->AcquireRunSlot(component);
}
void EngineAccess::QueueStart(Engine& engine, Component& component) {
  engine._data->QueueStart(component);
}
void EngineAccess::ActivateNewComponent(Engine& engine, Component& component) {
  engine._data->ActivateNewComponent(component);
}
void EngineAccess::MoveToScene(Engine& engine, SceneObject& root, Scene& target) {
  engine._data->MoveToScene(root, target);
}
void EngineAccess::ScheduleInvoke(Engine& engine, Component& owner, std::string_view name, float delay,
                                  float repeat) {
  engine._data->ScheduleInvoke(owner, name, delay, repeat);
}
void EngineAccess::CancelInvokes(Engine& engine, Component& owner, std::string_view name, bool all) {
  engine._data->CancelInvokes(owner, name, all);
}
bool EngineAccess::HasInvoke(const Engine& engine, const Component& owner, std::string_view name, bool all) {
  return engine._data->HasInvoke(owner, name, all);
}

}  // namespace detail

}  // namespace Platform
