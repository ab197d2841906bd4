#pragma once
// Internal: the state the engine keeps between calls, shared by the files that make up Engine:
// Engine.cpp (set-up, teardown, accessors), EngineFrames.cpp, EngineDelayedCalls.cpp,
// EngineScenes.cpp (scenes and objects), EngineDestruction.cpp and EngineCloning.cpp.
// Only those include it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldCopy.h"
#include "platform/scene/detail/RoutineScheduler.h"
#include "platform/scene/detail/ScratchStack.h"

namespace Platform {

namespace detail {
// Game-time comparisons forgive the rounding of summed frame times.
inline constexpr double TimeEpsilon = 1e-6;
/// Calls one hook of a subsystem, logging what escapes it.
void CallSubsystem(Subsystem& s, const char* what, void (Subsystem::*fn)());
}  // namespace detail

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

}  // namespace Platform
