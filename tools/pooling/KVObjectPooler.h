#pragma once
// KVObjectPooler: the base of every pooler. A pooler clones objects up front, keeps the clones
// inactive under a waiting-pool scene object and hands out a free (inactive) clone on request; a
// clone is taken back when it deactivates itself. Several poolers may share (mutualise) one waiting
// pool by name. The base fills nothing and hands out nothing; derived poolers do.
//
// Hooks: OnCreate sets Instance and fills the pool. Derived classes call the base hook.

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace Korvane::Tools {

class KVObjectPool;

class KVObjectPooler : public Platform::Component {
 public:
  /// The pooler created last (empty once it is destroyed).
  static inline Platform::Ref<KVObjectPooler> Instance;

  // ---- Editor fields ------------------------------------------------------------------------
  /// Reuse an active waiting pool of the same name instead of creating one.
  bool MutualizeWaitingPools = false;
  /// Make every clone a child of the waiting-pool scene object.
  bool NestWaitingPool = true;

  // ---- Operations ---------------------------------------------------------------------------
  /// Fills the pool; the base does nothing.
  virtual void FillObjectPool() {}
  /// A free clone, still inactive (the caller places and activates it), or nullptr; the base has none.
  virtual Platform::SceneObject* GetPooledGameObject() { return nullptr; }
  /// Destroys the waiting-pool scene object, if any (with every clone nested under it).
  virtual void DestroyObjectPool();

  /// The waiting pool in use and its pool component (empty before filling).
  Platform::SceneObject* GetWaitingPool() const { return _waitingPool.Get(); }
  KVObjectPool* GetObjectPool() const { return _objectPool.Get(); }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  // Abstract: only derived poolers are components of their own.
  KVObjectPooler() = default;

  void OnCreate() override;

  /// Finds the shared waiting pool (when mutualising) or creates a new one; sets both members below.
  virtual void CreateWaitingPool();
  /// "[ObjectPooler] " + the name of the pooler's scene object.
  virtual std::string DetermineObjectPoolName();

  Platform::Ref<Platform::SceneObject> _waitingPool;
  Platform::Ref<KVObjectPool> _objectPool;
};

}  // namespace Korvane::Tools
