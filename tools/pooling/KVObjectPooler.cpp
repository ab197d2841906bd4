/*
 * Finds or makes the waiting pool that clones are kept under. On creation the pooler publishes
 * itself in Instance and then runs the virtual FillObjectPool; a fill that needs a waiting pool
 * calls CreateWaitingPool, which sets _waitingPool and _objectPool together.
 */
#include "tools/pooling/KVObjectPooler.h"

#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "tools/helpers/GameObjectExtensions.h"
#include "tools/pooling/KVObjectPool.h"

namespace Korvane::Tools {

void KVObjectPooler::OnCreate() {
  Instance.Reset(this);
  FillObjectPool();
}

std::string KVObjectPooler::DetermineObjectPoolName() {
  return "[ObjectPooler] " + GetName();
}

void KVObjectPooler::CreateWaitingPool() {
  const std::string name = DetermineObjectPoolName();
  Platform::Engine& engine = GetSceneObject().GetEngine();
  // Sharing goes by name alone: two poolers of one class on objects both called "Shots" ask for
  // the same string and get the same pool. When nothing usable is found, control falls through and
  // a new pool is created.
  if (MutualizeWaitingPools) {
    if (Platform::SceneObject* existing = engine.FindSceneObject(name)) {
      // A same-named object without a pool component is a name clash, not a shared pool.
      if (auto* pool = GameObjectExtensions::KVGetComponentNoAlloc<KVObjectPool>(*existing)) {
        _waitingPool.Reset(existing);
        _objectPool.Reset(pool);
        return;
      }
    }
  }
  // In the pooler's own scene, so the pool goes when that scene unloads.
  Platform::Scene* scene = GetSceneObject().GetScene();
  Platform::SceneObject& waitingPool =
      scene != nullptr ? engine.CreateSceneObject(name, *scene) : engine.CreateSceneObject(name);
  _waitingPool.Reset(&waitingPool);
  // The component goes on the new object at once, because a later pooler accepts the object as
  // shared only if it finds this component.
  _objectPool.Reset(&waitingPool.AddComponent<KVObjectPool>());
}

void KVObjectPooler::DestroyObjectPool() {
  if (Platform::SceneObject* waitingPool = _waitingPool.Get()) {
    GetSceneObject().GetEngine().Destroy(*waitingPool);
  }
}

void KVObjectPooler::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("MutualizeWaitingPools", MutualizeWaitingPools,
                {.description = "share a waiting pool of the same name"});
  visitor.Field("NestWaitingPool", NestWaitingPool,
                {.description = "make every clone a child of the waiting pool's object"});
}

}  // namespace Korvane::Tools
