/*
 * Clones one template into a list and lends out the inactive entries. FillObjectPool must run
 * first: it gets the waiting pool, copies the clones already there and makes up the shortfall
 * through AddOneObjectToThePool, which GetPooledGameObject also uses to expand. Nothing marks a
 * clone as taken except its active state.
 */
#include "tools/pooling/KVSimpleObjectPooler.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "tools/pooling/KVObjectPool.h"

namespace Korvane::Tools {

std::string KVSimpleObjectPooler::DetermineObjectPoolName() {
  return "[SimpleObjectPooler] " + GetName();
}

void KVSimpleObjectPooler::FillObjectPool() {
  if (!GameObjectToPool) return;
  CreateWaitingPool();
  _pooledGameObjects.clear();
  int toCreate = PoolSize;
  if (KVObjectPool* pool = _objectPool.Get()) {
    // With a shared waiting pool these include clones other poolers made.
    _pooledGameObjects = pool->PooledGameObjects;
    // With PoolSize 20 and 12 clones already in a shared pool, 8 are made; with 25 there, the
    // result is -5 and the loop below does not run.
    toCreate = PoolSize - static_cast<int>(_pooledGameObjects.size());
  }
  _filled = true;
  for (int i = 0; i < toCreate; ++i) AddOneObjectToThePool();
}

Platform::SceneObject* KVSimpleObjectPooler::AddOneObjectToThePool() {
  if (!GameObjectToPool) {
    Platform::Log::Warning("The " + GetName() + " ObjectPooler doesn't have any GameObjectToPool defined.");
    return nullptr;
  }
  Platform::Engine& engine = GetSceneObject().GetEngine();
  Platform::SceneObject& clone = engine.Instantiate(*GameObjectToPool);
  // The clone must be inactive before it is listed, since an active one counts as in use.
  clone.SetActive(false);
  if (NestWaitingPool) {
    if (Platform::SceneObject* waitingPool = _waitingPool.Get()) {
      clone.GetTransform().SetParent(&waitingPool->GetTransform(), true);
    }
  }
  // The template's name is its file's; one built in code is named by its root object.
  const std::string& templateName = GameObjectToPool->GetName().empty()
                                        ? GameObjectToPool->GetRoot().GetName()
                                        : GameObjectToPool->GetName();
  // The number is the list size before this clone is appended: the first is "-0", and the first
  // one made after copying 12 shared clones is "-12".
  clone.SetName(templateName + "-" + std::to_string(_pooledGameObjects.size()));
  _pooledGameObjects.emplace_back(&clone);
  if (KVObjectPool* pool = _objectPool.Get()) pool->PooledGameObjects.emplace_back(&clone);
  return &clone;
}

Platform::SceneObject* KVSimpleObjectPooler::GetPooledGameObject() {
  if (!_filled) return nullptr;
  // Asking twice without activating the first result returns the same clone twice, so the caller
  // must activate a clone before requesting another.
  for (const auto& pooled : _pooledGameObjects) {
    Platform::SceneObject* clone = pooled.Get();
    // A clone destroyed by someone else is skipped: the list keeps its place, nothing reuses it.
    if (clone != nullptr && !clone->IsDestroyed() && !clone->IsActiveInHierarchy()) return clone;
  }
  return PoolCanExpand ? AddOneObjectToThePool() : nullptr;
}

void KVSimpleObjectPooler::Describe(Platform::FieldVisitor& visitor) {
  KVObjectPooler::Describe(visitor);
  visitor.Field("GameObjectToPool", GameObjectToPool, {.description = "the template that is cloned"});
  visitor.Field("PoolSize", PoolSize,
                {.description = "clones made when the pool fills", .min = 0, .max = MaxPoolSize});
  visitor.Field("PoolCanExpand", PoolCanExpand,
                {.description = "make one more clone when every clone is in use"});
}

}  // namespace Korvane::Tools
