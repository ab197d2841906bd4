#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/FieldCopy.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "platform/scene/detail/EngineAccess.h"
#include "platform/scene/detail/HookCall.h"
#include "platform/scene/detail/InvokeTable.h"
#include "platform/scene/detail/Prefetch.h"
#include "platform/scene/detail/RoutineScheduler.h"
#include "platform/scene/detail/ScratchStack.h"

namespace Platform {

namespace {
// Game-time comparisons forgive the rounding of summed frame times.
constexpr double TimeEpsilon = 1e-6;

void CallSubsystem(Subsystem& s, const char* what, void (Subsystem::*fn)()) {
  try {
    (s.*fn)();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in subsystem ") + what + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("Exception in subsystem ") + what + ": unknown exception");
  }
}
}  // namespace

// Everything the engine keeps between calls, and the frame loop's helpers.
struct Engine::Data {
  Data(Engine& owner, EngineSettings settings) : engine(owner), _settings(settings) {
    _destroyQueue.reserve(DestroyBurst);
    _delayedDestroys.reserve(DelayedDestroyRoom);
  }

  // Destroy requests in one frame that need no allocation even the first time (a burst of
  // deaths); past it the lists grow once and keep their size.
  static constexpr std::size_t DestroyBurst = 256;
  // Delayed destroys waiting at once with no allocation: a death effect's second of a busy field.
  static constexpr std::size_t DelayedDestroyRoom = 1024;

  struct DestroyRequest {
    Ref<SceneObject> object;
    Ref<Component> component;
  };
  struct DelayedDestroy {
    Ref<SceneObject> object;
    double due;
  };
  struct DelayedCall {
    Ref<Component> owner;
    std::string name;
    double due;
    float repeat;
    std::uint64_t sequence;
    bool cancelled;
  };
  struct HookEntry {
    Component* component;
    std::uint32_t slot;
  };

  template <void (Component::*Hook)()>
  void RunHook(const std::vector<HookEntry>& order, const char* hookName);
  void AcquireRunSlot(Component& component);
  void ReleaseRunSlot(Component& component);
  /// For a component about to be freed: its slot stops running at once but is reused only once the
  /// frame order is rebuilt, so the order's entries for it never run again and need no rebuild.
  void RetireRunSlot(Component& component);
  void RefreshFrameOrder();
  void RunPendingStarts();
  void RunDelayedCalls();
  void ProcessDestruction();
  void QueueStart(Component& component);
  void MoveToScene(SceneObject& root, Scene& target);
  /// Destroys the scene's objects without a parent, against a copy of them: the OnDisable hooks
  /// may create or move objects.
  void DestroyRoots(Scene& scene);
  Scene& SceneForNewObject();
  /// Clones the tree into scene, appending its objects to created (root first); no hook runs.
  SceneObject* CloneTree(const SceneObject& original, Scene* scene, std::vector<SceneObject*>& created);
  /// OnCreate, then OnEnable when active.
  void ActivateNewComponent(Component& component);
  /// OnCreate then OnEnable of every component of these objects, object by object, after the
  /// whole set exists (scene loading and cloning).
  void ActivateNewObjects(const std::vector<SceneObject*>& objects);
  /// Counts structural changes (components, scenes); the frame order is rebuilt from it.
  void NoteStructureChanged() {
    ++_structureVersion;
    _appended.clear();
  }
  /// A component was added to an object in a scene: joins the end of the frame order when it
  /// belongs there (objects cloned into the last scene), else the order is rebuilt.
  void NoteComponentAdded(Component& component);
  bool FollowsFrameOrder(const SceneObject& object) const;
  // Where the frame order ends: the scene and the last object with components in it (or in
  // _appended); a null scene for an empty order.
  void NoteOrderEnd(Scene* scene, SceneObject* object);
  void ScheduleInvoke(Component& owner, std::string_view name, float delay, float repeat);
  void CancelInvokes(Component& owner, std::string_view name, bool all);
  bool HasInvoke(const Component& owner, std::string_view name, bool all) const;

  Engine& engine;
  EngineSettings _settings;
  std::unique_ptr<Scene> _persistent;
  std::vector<std::unique_ptr<Scene>> _scenes;
  Scene* _activeScene = nullptr;
  std::vector<std::unique_ptr<Subsystem>> _subsystems;
  std::unique_ptr<detail::RoutineScheduler> _routines;
  std::vector<std::pair<TypeId, std::unique_ptr<HostExtension>>> _extensions;

  std::vector<Component*> _frameOrder;   // every component, scene order
  std::vector<HookEntry> _physicsOrder;  // those overriding OnPhysicsStep
  std::vector<HookEntry> _onFrameOrder;  // those overriding OnFrame
  std::vector<HookEntry> _lateOrder;     // those overriding OnLateFrame
  std::vector<std::uint8_t> _runnable;   // per run slot: live and started
  std::vector<std::uint32_t> _freeRunSlots;
  std::vector<std::uint32_t> _retiredRunSlots;  // of freed components, still named in the order
  std::uint64_t _structureVersion = 1;
  std::uint64_t _frameOrderVersion = 0;
  // Components added at the end of the frame order since it was built, appended at the next
  // refresh instead of a rebuild: thousands of copies cloned a batch a frame do not walk every object
  // again each frame. Handles, as one may be freed before the refresh.
  std::vector<Ref<Component>> _appended;
  Scene* _orderEndScene = nullptr;
  Ref<SceneObject> _orderEndObject;
  std::vector<Ref<Component>> _startQueue;
  std::vector<DestroyRequest> _destroyQueue;
  std::vector<DelayedDestroy> _delayedDestroys;
  std::vector<DelayedCall> _delayedCalls;
  std::uint64_t _delayedCallSequence = 0;
  // Destruction's working lists, kept so that deaths (some every frame) allocate nothing;
  // one per nesting depth, as the hooks destruction runs may destroy again.
  detail::ScratchStack<Ref<SceneObject>> _disablingTrees{DestroyBurst};  // Destroy: the tree, parents first
  detail::ScratchStack<Ref<SceneObject>> _dueDestroys{DestroyBurst};     // delayed destroys due now
  detail::ScratchStack<DestroyRequest> _destroyRounds{DestroyBurst};     // the round's requests
  detail::ScratchStack<SceneObject*> _dyingTrees{DestroyBurst};          // the tree whose OnDestroy runs
  detail::ScratchStack<SceneObject*> _deadObjects{4 * DestroyBurst};     // every object freed this pass
  // Cloning's working lists, kept from clone to clone; per nesting depth, as OnCreate may clone.
  struct CloneScratch {
    std::vector<std::pair<const SceneObject*, std::size_t>> order;
    ObjectRemap remap;
    class Lease;
  };
  std::vector<std::unique_ptr<CloneScratch>> _cloneScratch;
  std::size_t _cloneDepth = 0;
  detail::ScratchStack<SceneObject*> _cloned{16};          // the objects of one Instantiate
  detail::ScratchStack<Ref<SceneObject>> _activating{16};  // ActivateNewObjects' handles

  bool _inFrame = false;
  bool _quitRequested = false;
  bool _shutDown = false;
  bool _tearingDown = false;
};

class Engine::Data::CloneScratch::Lease {
 public:
  explicit Lease(Data& data) : _data(data) {
    if (_data._cloneDepth == _data._cloneScratch.size())
      _data._cloneScratch.push_back(std::make_unique<CloneScratch>());
    _scratch = _data._cloneScratch[_data._cloneDepth++].get();
  }
  ~Lease() {
    _scratch->order.clear();
    _scratch->remap.Clear();
    --_data._cloneDepth;
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  CloneScratch* operator->() const { return _scratch; }

 private:
  Data& _data;
  CloneScratch* _scratch;
};

Engine::Engine(EngineSettings settings) : _data(std::make_unique<Data>(*this, settings)) {
  assert(_current == nullptr && "only one engine may exist at a time");
  _current = this;
  detail::g_time = {};
  Random::SetSeed(settings.randomSeed);
  _data->_persistent.reset(new Scene(*this, "Persistent", {}, true));
  _data->_routines = std::make_unique<detail::RoutineScheduler>();
}

Engine::~Engine() {
  _data->_tearingDown = true;
  // Objects created by teardown hooks (a look-up that creates on demand) are torn down as well.
  for (int round = 0; round < 8; ++round) {
    bool any = _data->_persistent->GetObjectCount() != 0;
    for (const auto& s : _data->_scenes) any = any || s->GetObjectCount() != 0;
    if (!any) break;
    _data->DestroyRoots(*_data->_persistent);
    for (const auto& s : _data->_scenes) UnloadScene(*s);
    _data->ProcessDestruction();
  }
  _data->_routines->Clear();
  _data->_delayedCalls.clear();
  _data->_scenes.clear();
  _data->_persistent.reset();
  for (auto it = _data->_subsystems.rbegin(); it != _data->_subsystems.rend(); ++it) {
    CallSubsystem(**it, "OnDetach", &Subsystem::OnDetach);
  }
  _data->_subsystems.clear();
  _data->_extensions.clear();  // the data files' templates and assets
  _data->_routines.reset();
  _current = nullptr;
}

// ---- Small accessors ----------------------------------------------------------------------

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
Scene& Engine::GetSceneAt(std::size_t index) const {
  return *_data->_scenes[index];
}
HostExtension* Engine::FindExtension(TypeId type) {
  for (auto& [key, extension] : _data->_extensions) {
    if (key == type) return extension.get();
  }
  return nullptr;
}
HostExtension& Engine::AddExtension(TypeId type, std::unique_ptr<HostExtension> extension) {
  HostExtension& ref = *extension;
  _data->_extensions.emplace_back(type, std::move(extension));
  return ref;
}
void Engine::AttachSubsystem(std::unique_ptr<Subsystem> subsystem) {
  Subsystem& ref = *subsystem;
  _data->_subsystems.push_back(std::move(subsystem));
  ref.OnAttach(*this);
}
std::size_t Engine::SubsystemCount() const {
  return _data->_subsystems.size();
}
Subsystem& Engine::SubsystemAt(std::size_t index) const {
  return *_data->_subsystems[index];
}

// ---- Frames -------------------------------------------------------------------------------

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
    CallSubsystem(*_data->_subsystems[i], "OnFrameBegin", &Subsystem::OnFrameBegin);
  }
  // 2. Pending starts.
  _data->RunPendingStarts();
  // 3. Physics steps.
  t.fixedAccumulator += t.frameTime;
  int steps = 0;
  while (t.fixedAccumulator + TimeEpsilon >= t.fixedStep && steps < t.maxFixedSteps) {
    t.fixedAccumulator -= t.fixedStep;
    t.fixedTime += t.fixedStep;
    ++steps;
    t.inFixedStep = true;
    _data->RefreshFrameOrder();
    _data->RunHook<&Component::OnPhysicsStep>(_data->_physicsOrder, "OnPhysicsStep");
    for (std::size_t i = 0; i < _data->_subsystems.size(); ++i) {
      CallSubsystem(*_data->_subsystems[i], "OnFixedStep", &Subsystem::OnFixedStep);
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
    CallSubsystem(*_data->_subsystems[i], "OnLateFrame", &Subsystem::OnLateFrame);
  }
  // 8. Deferred destruction.
  _data->ProcessDestruction();
  // 9. Render.
  for (std::size_t i = 0; i < _data->_subsystems.size(); ++i) {
    CallSubsystem(*_data->_subsystems[i], "OnRender", &Subsystem::OnRender);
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

// ---- Delayed calls ------------------------------------------------------------------------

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
    if (!c.cancelled && c.due <= now + TimeEpsilon) due.push_back(i);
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

// ---- Scenes -------------------------------------------------------------------------------

Scene& Engine::CreateScene(std::string name, std::string path) {
  _data->_scenes.push_back(std::unique_ptr<Scene>(new Scene(*this, std::move(name), std::move(path), false)));
  Scene& s = *_data->_scenes.back();
  if (_data->_activeScene == nullptr) _data->_activeScene = &s;
  _data->NoteStructureChanged();
  return s;
}

void Engine::SetActiveScene(Scene& scene) {
  if (!scene._loaded || scene._persistent) {
    Log::Error("Engine.SetActiveScene: '" + scene.GetName() + "' cannot take new objects");
    return;
  }
  _data->_activeScene = &scene;
}

Scene* Engine::FindScene(std::string_view name) const {
  for (const auto& s : _data->_scenes) {
    if (s->_loaded && s->_name == name) return s.get();
  }
  return nullptr;
}

void Engine::UnloadScene(Scene& scene) {
  if (scene._persistent) {
    Log::Error("Engine.UnloadScene: the persistent scene cannot be unloaded");
    return;
  }
  scene._loaded = false;
  if (_data->_activeScene == &scene) {
    _data->_activeScene = nullptr;
    for (const auto& s : _data->_scenes) {
      if (s->_loaded) {
        _data->_activeScene = s.get();
        break;
      }
    }
  }
  _data->DestroyRoots(scene);
  _data->NoteStructureChanged();
}

void Engine::UnloadAllScenes() {
  for (std::size_t i = 0; i < _data->_scenes.size(); ++i) {
    if (_data->_scenes[i]->_loaded) UnloadScene(*_data->_scenes[i]);
  }
}

// ---- Objects ------------------------------------------------------------------------------

Scene& Engine::Data::SceneForNewObject() {
  if (_activeScene != nullptr && _activeScene->_loaded) return *_activeScene;
  return engine.CreateScene("Scene");
}

SceneObject& Engine::CreateSceneObject(std::string name) {
  return CreateSceneObject(std::move(name), _data->SceneForNewObject());
}

SceneObject& Engine::CreateSceneObject(std::string name, Scene& scene) {
  Scene* target = &scene;
  if (!scene._loaded) {
    Log::Warning("Engine.CreateSceneObject: scene '" + scene.GetName() + "' is unloading; '" + name +
                 "' goes to the active scene");
    target = &_data->SceneForNewObject();
  }
  std::unique_ptr<SceneObject> o(new SceneObject(*this, std::move(name)));
  SceneObject& ref = *o;
  target->Append(std::move(o));
  // No component yet: the frame order is as it was.
  ref.UpdateActiveState();
  return ref;
}

std::unique_ptr<SceneObject> Engine::CreateTemplateObject(std::string name) {
  std::unique_ptr<SceneObject> o(new SceneObject(*this, std::move(name)));
  o->_template = true;
  return o;
}

void Engine::Destroy(SceneObject& object) {
  if (object._destroyRequested) return;
  if (object._template) {
    Log::Error("Engine.Destroy: '" + object.GetName() + "' belongs to a template and cannot be destroyed");
    return;
  }
  // The tree, parents before children. The whole tree is flagged before any hook runs so no hook
  // sees a half-destroyed hierarchy as active; handles, as those hooks may free objects.
  detail::ScratchStack<Ref<SceneObject>>::Lease tree(_data->_disablingTrees);
  tree->emplace_back(object);
  for (std::size_t i = 0; i < tree->size(); ++i) {
    SceneObject* o = (*tree)[i].Get();
    o->_destroyRequested = true;
    for (Transform* child : o->GetTransform().GetChildren()) tree->emplace_back(child->_owner);
  }
  _data->_destroyQueue.push_back({Ref<SceneObject>(object), {}});
  // Disabled now: parents before children, components in order.
  for (auto& r : *tree) {
    SceneObject* o = r.Get();
    if (o == nullptr || !o->_activeInHierarchy) continue;
    o->_activeInHierarchy = false;
    for (std::size_t i = 0; i < o->_components.size(); ++i) {
      Component& c = *o->_components[i];
      if (!c._created) continue;
      if (c._routineCount > 0) c.StopAllRoutines();
      c.UpdateLive();
    }
  }
}

void Engine::Destroy(SceneObject& object, float delaySeconds) {
  if (delaySeconds <= 0.0f) {
    Destroy(object);
    return;
  }
  _data->_delayedDestroys.push_back({Ref<SceneObject>(object), Time::GameTime() + delaySeconds});
}

void Engine::Destroy(Component& component) {
  if (component._destroyRequested) return;
  if (component._sceneObject->_template) {
    Log::Error("Engine.Destroy: a component of template object '" + component.GetName() +
               "' cannot be destroyed");
    return;
  }
  component._destroyRequested = true;
  if (component._routineCount > 0) component.StopAllRoutines();
  component.UpdateLive();
  _data->_destroyQueue.push_back({{}, Ref<Component>(component)});
}

void Engine::FlushDestroyed() {
  if (_data->_inFrame) {
    Log::Error("Engine.FlushDestroyed: not allowed during a frame");
    return;
  }
  _data->ProcessDestruction();
}

void Engine::Data::ProcessDestruction() {
  if (!_delayedDestroys.empty()) {
    double now = Time::GameTime();
    detail::ScratchStack<Ref<SceneObject>>::Lease due(_dueDestroys);
    std::erase_if(_delayedDestroys, [&](const DelayedDestroy& d) {
      if (d.object.IsEmpty()) return true;
      if (d.due > now + TimeEpsilon) return false;
      due->push_back(d.object);
      return true;
    });
    for (auto& r : *due) {
      if (SceneObject* o = r.Get()) engine.Destroy(*o);
    }
  }
  if (_destroyQueue.empty()) return;

  // OnDestroy may destroy more; those go in the same pass.
  // The round's requests and the queue trade buffers each round, so neither ever regrows.
  detail::ScratchStack<DestroyRequest>::Lease queue(_destroyRounds);
  detail::ScratchStack<SceneObject*>::Lease tree(_dyingTrees);
  detail::ScratchStack<SceneObject*>::Lease dead(_deadObjects);
  for (int round = 0; round < 64 && !_destroyQueue.empty(); ++round) {
    queue->clear();
    queue->swap(_destroyQueue);
    // The roots are fetched a few ahead, as in activation: thousands may leave in one pass.
    constexpr std::size_t Ahead = 4;
    for (std::size_t r = 0; r < queue->size(); ++r) {
      if (r + Ahead < queue->size()) {
        if (SceneObject* next = (*queue)[r + Ahead].object.Get()) SceneObject::FetchHead(&next->_transform);
      }
      if (r + Ahead / 2 < queue->size()) {
        if (SceneObject* next = (*queue)[r + Ahead / 2].object.Get())
          SceneObject::FetchComponents(&next->_transform);
      }
      DestroyRequest& request = (*queue)[r];
      if (SceneObject* root = request.object.Get()) {
        if (root->_dead) continue;
        tree->assign(1, root);
        for (std::size_t i = 0; i < tree->size(); ++i) {
          for (Transform* child : (*tree)[i]->GetTransform().GetChildren()) tree->push_back(child->_owner);
        }
        for (SceneObject* o : *tree) {
          for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (c._destroyHookDone || !c._created) continue;
            c._destroyHookDone = true;
            detail::CallHook(c, "OnDestroy", [&c] { c.OnDestroy(); });
          }
        }
        // The root leaves its parent; the children die with it.
        root->GetTransform().LeaveParentForDestruction();
        for (SceneObject* o : *tree) o->_dead = true;
        dead->insert(dead->end(), tree->begin(), tree->end());
      } else if (Component* c = request.component.Get()) {
        SceneObject& owner = *c->_sceneObject;
        if (!c->_destroyHookDone && c->_created) {
          c->_destroyHookDone = true;
          detail::CallHook(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
        if (owner._dead) continue;
        auto& list = owner._components;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        RetireRunSlot(*c);
        if (it != list.end()) list.erase(it);
      }
    }
  }
  // Freed once every hook has run, children before parents. Each leaves a hole in its scene's list
  // rather than a pass over the list. The frame order keeps its entries for the freed components
  // (they never run again: their slots are retired), so deaths, some every frame, do not make
  // it rebuild.
  for (auto it = dead->rbegin(); it != dead->rend(); ++it) {
    if (dead->rend() - it > 4) SceneObject::FetchHead(&it[4]->_transform);
    SceneObject* o = *it;
    for (auto& c : o->_components) RetireRunSlot(*c);
    std::unique_ptr<SceneObject> owned = o->_scene->Take(*o);
  }
  // Unloaded scenes go away once their last object has.
  std::erase_if(_scenes, [this](const auto& s) {
    if (s->_loaded || s->GetObjectCount() != 0 || s.get() == _activeScene) return false;
    NoteStructureChanged();
    return true;
  });
}

void Engine::Data::MoveToScene(SceneObject& root, Scene& target) {
  std::vector<SceneObject*> tree{&root};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (Transform* child : tree[i]->GetTransform().GetChildren()) tree.push_back(child->_owner);
  }
  for (SceneObject* o : tree) {
    Scene* from = o->_scene;
    if (from == &target || from == nullptr) continue;
    std::unique_ptr<SceneObject> owned = from->Take(*o);
    if (owned) target.Append(std::move(owned));
  }
  NoteStructureChanged();
}

void Engine::Data::DestroyRoots(Scene& scene) {
  std::vector<Ref<SceneObject>> roots;
  for (const auto& o : scene._objects) {
    if (o != nullptr && o->GetTransform().GetParent() == nullptr) roots.emplace_back(*o);
  }
  for (auto& r : roots) {
    if (SceneObject* o = r.Get(); o != nullptr && o->_scene == &scene) engine.Destroy(*o);
  }
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
  if (object._template) {
    Log::Error("Engine.DontDestroyOnLoad: '" + object.GetName() + "' belongs to a template");
    return;
  }
  SceneObject& root = object.GetTransform().GetRoot().GetSceneObject();
  if (root._scene != _data->_persistent.get()) _data->MoveToScene(root, *_data->_persistent);
}

SceneObject* Engine::FindSceneObject(std::string_view name) const {
  auto search = [&](const Scene& s) -> SceneObject* {
    for (const auto& o : s._objects) {
      if (o != nullptr && o->_activeInHierarchy && o->GetName() == name) return o.get();
    }
    return nullptr;
  };
  if (SceneObject* o = search(*_data->_persistent)) return o;
  for (const auto& s : _data->_scenes) {
    if (SceneObject* o = search(*s)) return o;
  }
  return nullptr;
}

void Engine::Data::ActivateNewComponent(Component& component) {
  if (component._created) return;
  component._created = true;
  detail::CallHook(component, "OnCreate", [&component] { component.OnCreate(); });
  component.UpdateLive();
}

void Engine::Data::ActivateNewObjects(const std::vector<SceneObject*>& objects) {
  // Handles: OnCreate may destroy (between frames, free) objects of the set.
  detail::ScratchStack<Ref<SceneObject>>::Lease refs(_activating);
  refs->assign(objects.begin(), objects.end());
  for (auto& r : *refs) {
    SceneObject* o = r.Get();
    if (o == nullptr) continue;
    for (std::size_t i = 0; i < o->_components.size(); ++i) {
      Component& c = *o->_components[i];
      if (!c._created && !c._destroyRequested) ActivateNewComponent(c);
    }
  }
}

// ---- Cloning ------------------------------------------------------------------------------

SceneObject* Engine::Data::CloneTree(const SceneObject& original, Scene* scene,
                                     std::vector<SceneObject*>& created) {
  // Objects first (so references across the tree can be remapped), then fields, then hooks.
  // The working lists are kept from clone to clone: a template is cloned thousands of times when
  // a scene is filled with copies. The originals' components are visited in `order`, the clones
  // in `created`.
  CloneScratch::Lease scratch(*this);
  std::vector<std::pair<const SceneObject*, std::size_t>>& order = scratch->order;  // with its parent's index
  ObjectRemap& remap = scratch->remap;
  order.emplace_back(&original, 0);
  std::size_t componentCount = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const SceneObject* o = order[i].first;
    componentCount += o->_components.size();
    for (Transform* child : o->GetTransform().GetChildren()) order.emplace_back(child->_owner, i);
  }
  const std::size_t first = created.size();
  remap.Reserve(order.size() + componentCount);
  created.reserve(first + order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const SceneObject* src = order[i].first;
    std::string name;
    if (i == 0) {
      constexpr std::string_view Suffix = "(Clone)";
      name.reserve(src->_name.size() + Suffix.size());
      name.append(src->_name).append(Suffix);
    } else {
      name = src->_name;
    }
    std::unique_ptr<SceneObject> o(new SceneObject(engine, std::move(name)));
    SceneObject& dst = *o;
    dst._layer = src->_layer;
    dst._tag = src->_tag;
    dst._activeSelf = src->_activeSelf;
    dst._transform._localPosition = src->_transform._localPosition;
    dst._transform._localRotation = src->_transform._localRotation;
    dst._transform._localScale = src->_transform._localScale;
    dst._components.reserve(src->_components.size());
    dst._transform._children.reserve(src->_transform.GetChildCount());
    scene->Append(std::move(o));
    remap.Add(src, &dst);
    if (i != 0) {
      SceneObject* parentClone = created[first + order[i].second];
      dst._transform._parent = &parentClone->_transform;
      parentClone->_transform.AppendChild(dst._transform);
    }
    created.push_back(&dst);
  }
  // Components: built by their registered factory, else skipped with an error.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const SceneObject* src = order[i].first;
    SceneObject* dst = created[first + i];
    for (const auto& c : src->_components) {
      if (c->_destroyRequested) continue;
      ComponentTypes::Made made = ComponentTypes::Make(c->_typeId);
      if (!made.component) {
        Log::Error("Engine.Instantiate: " + c->GetTypeName() + " on '" + src->GetName() +
                   "' is not a registered component type and is not cloned");
        continue;
      }
      made.component->_enabled = c->_enabled;
      Component& added = dst->Attach(std::move(made.component), c->_typeId, made.hooks);
      remap.Add(c.get(), &added);
    }
  }
  // Fields, once every object and component of the clone exists.
  for (const auto& [src, parentIndex] : order) {
    for (const auto& c : src->_components) {
      if (c->_destroyRequested) continue;
      auto* target = static_cast<Component*>(remap.Find(c.get()));
      if (target == nullptr) continue;
      auto* source = const_cast<Component*>(c.get());
      CopyFields([source](FieldVisitor& v) { source->Describe(v); },
                 [target](FieldVisitor& v) { target->Describe(v); }, remap);
    }
  }
  // Each component attached has joined the frame order (SceneObject::Attach).
  return created[first];
}

SceneObject& Engine::Instantiate(const SceneObject& original) {
  return Instantiate(original, original.GetTransform().GetPosition(), original.GetTransform().GetRotation(),
                     nullptr);
}

SceneObject& Engine::Instantiate(const SceneObject& original, Transform* parent) {
  Scene* scene = parent != nullptr ? parent->GetSceneObject().GetScene() : &_data->SceneForNewObject();
  if (scene == nullptr) scene = &_data->SceneForNewObject();
  // Per nesting depth: OnCreate may clone again.
  detail::ScratchStack<SceneObject*>::Lease created(_data->_cloned);
  SceneObject* root = _data->CloneTree(original, scene, *created);
  if (parent != nullptr) {
    root->_transform.SetParent(parent, false);
  }
  for (SceneObject* o : *created) o->UpdateActiveState();
  _data->ActivateNewObjects(*created);
  return *root;
}

SceneObject& Engine::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
  Scene* scene = parent != nullptr ? parent->GetSceneObject().GetScene() : &_data->SceneForNewObject();
  if (scene == nullptr) scene = &_data->SceneForNewObject();
  detail::ScratchStack<SceneObject*>::Lease created(_data->_cloned);
  SceneObject* root = _data->CloneTree(original, scene, *created);
  if (parent != nullptr) root->_transform.SetParent(parent, false);
  root->_transform.SetPosition(position);
  root->_transform.SetRotation(rotation);
  for (SceneObject* o : *created) o->UpdateActiveState();
  _data->ActivateNewObjects(*created);
  return *root;
}

}  // namespace Platform

namespace Platform {

SceneObject& Engine::Instantiate(const Template& original) {
  return Instantiate(original.GetRoot());
}

SceneObject& Engine::Instantiate(const Template& original, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
  return Instantiate(original.GetRoot(), position, rotation, parent);
}

Scene& Engine::AdoptScene(std::string name, std::string path,
                          std::vector<std::unique_ptr<SceneObject>> objects, bool replaceOthers) {
  if (replaceOthers) UnloadAllScenes();
  Scene& scene = CreateScene(std::move(name), std::move(path));
  SetActiveScene(scene);
  std::vector<SceneObject*> adopted;
  adopted.reserve(objects.size());
  for (auto& o : objects) {
    o->_template = false;
    for (auto& c : o->_components) _data->AcquireRunSlot(*c);
    adopted.push_back(o.get());
    scene.Append(std::move(o));
  }
  _data->NoteStructureChanged();
  // Parents come before their children, so one pass settles every active state.
  for (SceneObject* o : adopted) {
    o->_activeInHierarchy = o->ComputeActiveInHierarchy();
  }
  _data->ActivateNewObjects(adopted);
  return scene;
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
