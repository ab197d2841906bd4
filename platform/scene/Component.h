#pragma once
// Component: the base of every behaviour attached to a scene object.
//
// Hooks (protected virtuals, all empty by default), by when the engine calls them:
//   OnCreate           once, right after the component is added (AddComponent, scene load, clone),
//                      whether or not its object is active.
//   OnEnable           each time it becomes enabled on an active object (right after OnCreate when so).
//   OnStart            once, before its first physics step and its first frame, while enabled.
//   OnPhysicsStep      every physics step.
//   OnContactBegin/Stay/End, OnTriggerEnter/Stay/Exit
//                      contact and trigger reports of the physics step, on every component of the
//                      objects involved (disabled ones too: they check IsEnabled() themselves).
//   OnFrame            every frame.
//   OnLateFrame        every frame, after the frame's routines.
//   OnDisable          each time it stops being enabled on an active object (also before OnDestroy).
//   OnDestroy          once, at the end of the frame in which it or its object was destroyed.
//   OnApplicationQuit  once, when the engine shuts down with Engine::Shutdown.
//
// One frame (Engine::RunFrame), in this exact order:
//   1. time advances; subsystems' OnFrameBegin (input events are read here)
//   2. pending OnStart
//   3. for each physics step due: OnPhysicsStep of every component, then subsystems' OnFixedStep
//      (the world step, then contact and trigger reports)
//   4. pending OnStart of components the steps created
//   5. OnFrame
//   6. routines, then delayed calls (Invoke)
//   7. OnLateFrame, then subsystems' OnLateFrame (tweens, feedback effects)
//   8. deferred destruction (OnDestroy, then the memory is freed and every Ref to it empties)
//   9. subsystems' OnRender
// Within a phase, components run in scene order: the persistent scene first, then loaded scenes in
// load order; objects in creation order; components in the order they were added. OnStart runs in
// the order components were enabled. A component added during a phase joins from the next phase on;
// one disabled, deactivated or destroyed during a phase is skipped for the rest of it.
// An exception escaping a hook is logged at error level and the engine goes on with the next one.
// OnPhysicsStep, OnFrame and OnLateFrame phases visit only components whose class overrides the
// hook, as told from the type given to AddComponent<T> or ComponentRegistry::Register<T>; one added
// as a bare Component under another type's identity visits all three.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/TypeId.h"
#include "platform/scene/Routine.h"
#include "platform/scene/detail/HookMask.h"

namespace Platform {

class SceneObject;
class Transform;
class Engine;
class FieldVisitor;
class LoadProblems;
class Collision;
class CollisionShape;
class HookDispatch;
namespace detail {
class RoutineScheduler;
struct InvokeTable;
}  // namespace detail

class Component : public Object {
 public:
  Component();
  ~Component() override;

  SceneObject& GetSceneObject() const { return *_sceneObject; }
  Transform& GetTransform() const;
  /// The engine the component lives in: how it reaches the engine's subsystems (physics world,
  /// input system, ...), rather than through process-wide look-ups.
  Engine& GetEngine() const;
  /// The name of the scene object.
  const std::string& GetName() const;
  /// The registered type name (see ComponentRegistry), else the C++ type name.
  std::string GetTypeName() const;
  TypeId GetTypeId() const { return _typeId; }

  bool IsEnabled() const { return _enabled; }
  /// Enables or disables; OnEnable/OnDisable follow at once when the object is active.
  void SetEnabled(bool enabled);
  /// True between OnEnable and OnDisable: enabled, on an active object, not destroyed.
  bool IsActiveAndEnabled() const { return _live; }
  bool IsStarted() const { return _started; }
  /// True once Destroy was called on it or its object (it lives until the end of the frame).
  bool IsDestroyed() const;

  // Component look-ups on this component's object (see SceneObject).
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  /// Starts a routine owned by this component; it runs at once up to its first wait. On an inactive
  /// object nothing starts (a warning is logged) and the handle is not running.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle routine);
  void StopAllRoutines();

  /// Calls the delayed call registered under name after delaySeconds of game time.
  void Invoke(std::string_view name, float delaySeconds);
  /// Same, then again every repeatSeconds (a repeat of 0 or less calls once).
  void InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds);
  /// Cancels every pending delayed call of this component (also done when it is disabled).
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view name) const;

  /// Lists the editor fields, once per class (scene files, templates, cloning). Call the base first.
  virtual void Describe(FieldVisitor& visitor) {}
  /// Called by the scene and template readers after the file's references are resolved: reports what
  /// makes the loaded component unusable (the file then does not load). Nothing in the base.
  virtual void CheckLoaded(LoadProblems& problems) const {}

 protected:
  /// Makes a member callable by name through Invoke.
  template <class T>
  void RegisterInvoke(std::string name, void (T::*method)()) {
    T* self = static_cast<T*>(this);
    RegisterInvoke(std::move(name), std::function<void()>([self, method] { (self->*method)(); }));
  }
  void RegisterInvoke(std::string name, std::function<void()> call);

  virtual void OnCreate() {}
  /// Internal, for the engine layer's own bookkeeping (drawable lists): called as
  /// IsActiveAndEnabled() changes, right before OnEnable and right after OnDisable. Must not throw.
  virtual void OnLiveChanged() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnContactBegin(const Collision& collision) {}
  virtual void OnContactStay(const Collision& collision) {}
  virtual void OnContactEnd(const Collision& collision) {}
  virtual void OnTriggerEnter(CollisionShape& other) {}
  virtual void OnTriggerStay(CollisionShape& other) {}
  virtual void OnTriggerExit(CollisionShape& other) {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend class HookDispatch;
  friend class detail::RoutineScheduler;
  template <class T>
  friend struct detail::HookTraits;

  // Brings the enabled state in line with the object's; runs OnEnable/OnDisable as it changes.
  void UpdateLive();
  // Mirrors "live and started" into the engine's runnable array, which the frame phases read.
  void SyncRunnable();

  SceneObject* _sceneObject = nullptr;
  TypeId _typeId = nullptr;
  bool _enabled = true;
  bool _live = false;
  bool _created = false;
  bool _started = false;
  bool _startQueued = false;
  bool _destroyRequested = false;
  bool _destroyHookDone = false;
  // The per-frame hooks its class overrides (HookBits), set when it is added; every phase when the
  // class could not be told.
  std::uint8_t _hooks = detail::AllHooks;
  std::uint32_t _runSlot = UINT32_MAX;  // its flag in the engine's runnable array (live and started)
  int _routineCount = 0;
  int _invokeCount = 0;
  std::unique_ptr<detail::InvokeTable> _invokables;
};

}  // namespace Platform

// The look-up templates above are defined at the end of SceneObject.h.
#include "platform/scene/SceneObject.h"
