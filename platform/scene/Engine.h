#pragma once
// Engine: the running world. It owns the scenes and their objects, runs the frame loop (order in
// Component.h), defers destruction to the end of the frame and hosts the subsystems.
// One engine exists at a time, reachable through Engine::Current(); tests create one per test.
//
//   Platform::Engine engine;                               // headless: fixed frame time 1/60 s
//   auto& obj = engine.CreateSceneObject("Player");
//   auto& mover = obj.AddComponent<Mover>();                // OnCreate, OnEnable run here
//   engine.RunFrames(10);                                   // OnStart, then 10 frames of hooks

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Subsystem.h"

namespace Platform {

class ComponentRegistry;
class AssetLibrary;
class Template;

namespace detail {
class RoutineScheduler;
}  // namespace detail

struct EngineSettings {
  /// Frame time, in unscaled seconds, of RunFrame() without an argument.
  float frameTime = 1.0f / 60.0f;
  /// Seed given to Random when the engine starts.
  std::uint32_t randomSeed = 0;
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  /// Tears every scene down (OnDisable, then OnDestroy of every component; no OnApplicationQuit
  /// unless Shutdown ran), then detaches the subsystems.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine alive now, or nullptr.
  static Engine* Current() { return _current; }

  // ---- Frames -------------------------------------------------------------------------------
  /// Runs one frame of the configured frame time.
  void RunFrame() { RunFrame(_settings.frameTime); }
  /// Runs one frame lasting unscaledFrameTime seconds (scaled by the time scale for game time).
  void RunFrame(float unscaledFrameTime);
  void RunFrames(int count);
  bool IsInFrame() const { return _inFrame; }
  const EngineSettings& GetSettings() const { return _settings; }
  void SetFrameTime(float seconds) { _settings.frameTime = seconds; }
  /// Asks the app loop to stop after this frame.
  void RequestQuit() { _quitRequested = true; }
  bool IsQuitRequested() const { return _quitRequested; }
  /// OnApplicationQuit on every live component (scene order), then every scene unloads. Call it
  /// between frames, once; the destructor does the rest.
  void Shutdown();

  // ---- Scenes -------------------------------------------------------------------------------
  /// Adds an empty scene; it becomes the active scene when there is none.
  Scene& CreateScene(std::string name, std::string path = {});
  /// The scene new objects go to; nullptr when no scene is loaded.
  Scene* GetActiveScene() const { return _activeScene; }
  void SetActiveScene(Scene& scene);
  Scene& GetPersistentScene() { return *_persistent; }
  /// Loaded scenes in load order, without the persistent scene.
  std::size_t GetSceneCount() const { return _scenes.size(); }
  Scene& GetSceneAt(std::size_t index) const { return *_scenes[index]; }
  Scene* FindScene(std::string_view name) const;
  /// Deactivates and destroys every object of the scene (disabled now, freed at the end of frame).
  void UnloadScene(Scene& scene);
  /// Unloads every scene but the persistent one (before a single scene load).
  void UnloadAllScenes();

  // ---- Objects ------------------------------------------------------------------------------
  /// New active object at the origin in the active scene (a scene named "Scene" is made if none).
  SceneObject& CreateSceneObject(std::string name = SceneObject::DefaultName);
  SceneObject& CreateSceneObject(std::string name, Scene& scene);
  /// New object for a template's tree: never in a scene, never runs hooks, only cloned.
  std::unique_ptr<SceneObject> CreateTemplateObject(std::string name);
  /// Destroys the object and its children at the end of this frame (or of the next one when
  /// called between frames). They are deactivated at once; Refs empty once they are freed.
  void Destroy(SceneObject& object);
  /// Destroys after delaySeconds of game time.
  void Destroy(SceneObject& object, float delaySeconds);
  /// Destroys one component at the end of the frame; it is disabled at once.
  void Destroy(Component& component);
  /// Moves the object's whole tree to the persistent scene, which scene loads keep.
  void DontDestroyOnLoad(SceneObject& object);
  /// First T on an active object, scene order (persistent scene first); inactive ones on request.
  template <class T>
  T* FindFirstObjectOfType(bool includeInactive = false) const;
  /// Clears out and fills it with every T found as in FindFirstObjectOfType.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  /// First active object with this name, or nullptr.
  SceneObject* FindSceneObject(std::string_view name) const;

  /// Clones an object (or a template's root) with its children and components into the active
  /// scene. Editor fields are copied; references inside the cloned tree point into the clone.
  /// The clone keeps the original's active flag; hooks run as for AddComponent.
  SceneObject& Instantiate(const SceneObject& original);
  SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                           Transform* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& original, Transform* parent);
  /// Clones a template's root (at the template's own position and rotation, or the given ones).
  SceneObject& Instantiate(const Template& original);
  SceneObject& Instantiate(const Template& original, Vector3 position, Quaternion rotation,
                           Transform* parent = nullptr);

  // ---- Data files ---------------------------------------------------------------------------
  /// The component and data-asset types data files may name (register before loading).
  ComponentRegistry& GetRegistry() { return *_registry; }
  /// Templates, data assets and materials by name, from the assets folder.
  AssetLibrary& GetAssets() { return *_assets; }
  /// Loads assets/scenes/<name>.json or a .json path (see SceneLoader::Load); nullptr on failure.
  Scene* LoadScene(std::string_view nameOrPath, bool additive = false);

  // ---- Subsystems ---------------------------------------------------------------------------
  /// Adds a subsystem (owned by the engine) and calls its OnAttach.
  template <class T>
  T& AddSubsystem(std::unique_ptr<T> subsystem) {
    T& ref = *subsystem;
    _subsystems.push_back(std::move(subsystem));
    ref.OnAttach(*this);
    return ref;
  }
  /// The first subsystem that is a T, or nullptr.
  template <class T>
  T* GetSubsystem() const {
    for (const auto& s : _subsystems) {
      if (T* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

  // ---- Internal -----------------------------------------------------------------------------
  detail::RoutineScheduler& GetRoutines() { return *_routines; }
  /// Counts structural changes (objects, components, scenes); the frame order is rebuilt from it.
  void NoteStructureChanged() { ++_structureVersion; }
  /// Runs the deferred destruction now (between frames only; tests and teardown).
  void FlushDestroyed();
  /// Brings a component to life the way scene loading does: OnCreate, then OnEnable when active.
  void ActivateNewComponent(Component& component);
  /// Scene loading and cloning: runs OnCreate then OnEnable of every component of these objects,
  /// object by object, after the whole set exists.
  void ActivateNewObjects(const std::vector<SceneObject*>& objects);
  /// Scene loading: takes objects built as detached trees (parents before children) into a scene
  /// and brings them to life as ActivateNewObjects does.
  void AdoptObjects(std::vector<std::unique_ptr<SceneObject>> objects, Scene& scene);

 private:
  friend class Component;
  friend class SceneObject;
  friend class Transform;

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
  void RefreshFrameOrder();
  void RunPendingStarts();
  void RunDelayedCalls();
  void ProcessDestruction();
  void QueueStart(Component& component);
  void MoveToScene(SceneObject& root, Scene& target);
  void RemoveFromScene(SceneObject& object);
  Scene& SceneForNewObject();
  SceneObject* CloneTree(const SceneObject& original, Scene* scene, std::vector<SceneObject*>& created);

  void ScheduleInvoke(Component& owner, std::string_view name, float delay, float repeat);
  void CancelInvokes(Component& owner, std::string_view name, bool all);
  bool HasInvoke(const Component& owner, std::string_view name, bool all) const;

  EngineSettings _settings;
  std::unique_ptr<Scene> _persistent;
  std::vector<std::unique_ptr<Scene>> _scenes;
  Scene* _activeScene = nullptr;
  std::vector<std::unique_ptr<Subsystem>> _subsystems;
  std::unique_ptr<detail::RoutineScheduler> _routines;
  std::unique_ptr<ComponentRegistry> _registry;
  std::unique_ptr<AssetLibrary> _assets;

  std::vector<Component*> _frameOrder;   // every component, scene order
  std::vector<HookEntry> _physicsOrder;  // those overriding OnPhysicsStep
  std::vector<HookEntry> _onFrameOrder;  // those overriding OnFrame
  std::vector<HookEntry> _lateOrder;     // those overriding OnLateFrame
  std::vector<std::uint8_t> _runnable;   // per run slot: live and started
  std::vector<std::uint32_t> _freeRunSlots;
  std::uint64_t _structureVersion = 1;
  std::uint64_t _frameOrderVersion = 0;
  std::vector<Ref<Component>> _startQueue;
  std::vector<DestroyRequest> _destroyQueue;
  std::vector<DelayedDestroy> _delayedDestroys;
  std::vector<DelayedCall> _delayedCalls;
  std::uint64_t _delayedCallSequence = 0;

  bool _inFrame = false;
  bool _quitRequested = false;
  bool _shutDown = false;
  bool _tearingDown = false;
  static inline Engine* _current = nullptr;
};

template <class T>
T* Engine::FindFirstObjectOfType(bool includeInactive) const {
  auto search = [&](const Scene& scene) -> T* {
    for (std::size_t i = 0; i < scene.GetObjectCount(); ++i) {
      const SceneObject& o = scene.GetObjectAt(i);
      if (o.IsDestroyed() || (!includeInactive && !o.IsActiveInHierarchy())) continue;
      if (T* found = o.GetComponent<T>()) return found;
    }
    return nullptr;
  };
  if (T* found = search(*_persistent)) return found;
  for (const auto& scene : _scenes) {
    if (T* found = search(*scene)) return found;
  }
  return nullptr;
}

template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  std::vector<T*> local;
  auto search = [&](const Scene& scene) {
    for (std::size_t i = 0; i < scene.GetObjectCount(); ++i) {
      const SceneObject& o = scene.GetObjectAt(i);
      if (o.IsDestroyed() || (!includeInactive && !o.IsActiveInHierarchy())) continue;
      o.GetComponents<T>(local);
      out.insert(out.end(), local.begin(), local.end());
    }
  };
  search(*_persistent);
  for (const auto& scene : _scenes) search(*scene);
}

}  // namespace Platform
