#pragma once
// Engine: the running world. It owns the scenes and their objects, runs the frame loop (order in
// Component.h), defers destruction to the end of the frame and hosts the subsystems.
// One engine exists at a time, reachable through Engine::Current(); tests create one per test.
// Its component registry and asset library, and loading scenes, are in platform/data/DataFiles.h.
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
#include "platform/scene/SceneHost.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Subsystem.h"

namespace Platform {

class Template;

namespace detail {
struct EngineAccess;
}  // namespace detail

struct EngineSettings {
  /// Frame time, in unscaled seconds, of RunFrame() without an argument.
  float frameTime = 1.0f / 60.0f;
  /// Seed given to Random when the engine starts.
  std::uint32_t randomSeed = 0;
};

class Engine final : public SceneHost {
 public:
  explicit Engine(EngineSettings settings = {});
  /// Tears every scene down (OnDisable, then OnDestroy of every component; no OnApplicationQuit
  /// unless Shutdown ran), then detaches the subsystems.
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine alive now, or nullptr.
  static Engine* Current() { return _current; }

  // ---- Frames -------------------------------------------------------------------------------
  /// Runs one frame of the configured frame time.
  void RunFrame();
  /// Runs one frame lasting unscaledFrameTime seconds (scaled by the time scale for game time).
  void RunFrame(float unscaledFrameTime);
  void RunFrames(int count);
  bool IsInFrame() const;
  const EngineSettings& GetSettings() const;
  void SetFrameTime(float seconds);
  /// Asks the app loop to stop after this frame.
  void RequestQuit();
  bool IsQuitRequested() const;
  /// OnApplicationQuit on every live component (scene order), then every scene unloads. Call it
  /// between frames, once; the destructor does the rest.
  void Shutdown();

  // ---- Scenes -------------------------------------------------------------------------------
  /// Adds an empty scene; it becomes the active scene when there is none.
  Scene& CreateScene(std::string name, std::string path = {});
  /// The scene new objects go to; nullptr when no scene is loaded.
  Scene* GetActiveScene() const;
  void SetActiveScene(Scene& scene);
  Scene& GetPersistentScene() const;
  /// Loaded scenes in load order, without the persistent scene.
  std::size_t GetSceneCount() const;
  Scene& GetSceneAt(std::size_t index) const;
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
  std::unique_ptr<SceneObject> CreateTemplateObject(std::string name) override;
  /// Destroys the object and its children at the end of this frame (or of the next one when
  /// called between frames). They are deactivated at once; Refs empty once they are freed.
  void Destroy(SceneObject& object);
  /// Destroys after delaySeconds of game time.
  void Destroy(SceneObject& object, float delaySeconds);
  /// Destroys one component at the end of the frame; it is disabled at once.
  void Destroy(Component& component);
  /// Runs the deferred destruction now (between frames only; tests and teardown).
  void FlushDestroyed();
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

  // ---- Subsystems ---------------------------------------------------------------------------
  /// Adds a subsystem (owned by the engine) and calls its OnAttach.
  template <class T>
  T& AddSubsystem(std::unique_ptr<T> subsystem) {
    T& ref = *subsystem;
    AttachSubsystem(std::move(subsystem));
    return ref;
  }
  /// The first subsystem that is a T, or nullptr.
  template <class T>
  T* GetSubsystem() const {
    for (std::size_t i = 0, n = SubsystemCount(); i < n; ++i) {
      if (T* t = dynamic_cast<T*>(&SubsystemAt(i))) return t;
    }
    return nullptr;
  }

 private:
  Scene& AdoptScene(std::string name, std::string path, std::vector<std::unique_ptr<SceneObject>> objects,
                    bool replaceOthers) override;
  HostExtension* FindExtension(TypeId type) override;
  HostExtension& AddExtension(TypeId type, std::unique_ptr<HostExtension> extension) override;
  void AttachSubsystem(std::unique_ptr<Subsystem> subsystem);
  std::size_t SubsystemCount() const;
  Subsystem& SubsystemAt(std::size_t index) const;

  // The frame loop's state and helpers (detail/EngineData.h). Components and scene objects reach the parts
  // they need through detail::EngineAccess.
  struct Data;
  std::unique_ptr<Data> _data;
  friend struct detail::EngineAccess;
  static inline Engine* _current = nullptr;
};

template <class T>
T* Engine::FindFirstObjectOfType(bool includeInactive) const {
  auto search = [&](const Scene& scene) -> T* {
    for (const auto& p : scene._objects) {
      if (p == nullptr) continue;
      const SceneObject& o = *p;
      if (o.IsDestroyed() || (!includeInactive && !o.IsActiveInHierarchy())) continue;
      if (T* found = o.GetComponent<T>()) return found;
    }
    return nullptr;
  };
  if (T* found = search(GetPersistentScene())) return found;
  for (std::size_t i = 0, n = GetSceneCount(); i < n; ++i) {
    if (T* found = search(GetSceneAt(i))) return found;
  }
  return nullptr;
}

template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  std::vector<T*> local;
  auto search = [&](const Scene& scene) {
    for (const auto& p : scene._objects) {
      if (p == nullptr) continue;
      const SceneObject& o = *p;
      if (o.IsDestroyed() || (!includeInactive && !o.IsActiveInHierarchy())) continue;
      o.GetComponents<T>(local);
      out.insert(out.end(), local.begin(), local.end());
    }
  };
  search(GetPersistentScene());
  for (std::size_t i = 0, n = GetSceneCount(); i < n; ++i) search(GetSceneAt(i));
}

}  // namespace Platform
