#pragma once
// KVSimpleObjectPooler: pools clones of one template. When created it makes PoolSize inactive clones
// (fewer when it shares a waiting pool that already holds some), named "<template>-<n>" with n
// counted from 0 in this pooler's own list. GetPooledGameObject hands out the earliest created free
// clone, or a new one when all are in use and the pool may expand. Taking a clone allocates nothing.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Template.h"
#include "tools/pooling/KVObjectPooler.h"

namespace Korvane::Tools {

class KVSimpleObjectPooler : public KVObjectPooler {
 public:
  KVSimpleObjectPooler() { NestWaitingPool = true; }

  // ---- Editor fields ------------------------------------------------------------------------
  /// What is cloned; without it nothing is pooled.
  std::shared_ptr<Platform::Template> GameObjectToPool;
  /// Clones the waiting pool holds after filling.
  int PoolSize = 20;
  /// The largest PoolSize a file may give: clones are made up front, some kilobytes each, and a
  /// larger pool would hold far more than a scene can use.
  static constexpr int MaxPoolSize = 10000;
  /// When every clone is in use, a request creates one more.
  bool PoolCanExpand = true;

  // ---- Operations ---------------------------------------------------------------------------
  /// Creates the waiting pool and the clones it still lacks; does nothing without a template.
  void FillObjectPool() override;
  /// The first clone of this pooler's list that is not active in the hierarchy; else a new clone
  /// when PoolCanExpand; else nullptr (also when the pooler never filled).
  Platform::SceneObject* GetPooledGameObject() override;

  /// This pooler's own view of its clones, in creation order.
  const std::vector<Platform::Ref<Platform::SceneObject>>& GetPooledGameObjects() const {
    return _pooledGameObjects;
  }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  /// "[SimpleObjectPooler] " + the name of the pooler's scene object.
  std::string DetermineObjectPoolName() override;
  /// Creates one inactive clone, lists it here and in the waiting pool, and returns it; nullptr
  /// (with a warning) without a template.
  virtual Platform::SceneObject* AddOneObjectToThePool();

  std::vector<Platform::Ref<Platform::SceneObject>> _pooledGameObjects;

 private:
  bool _filled = false;
};

}  // namespace Korvane::Tools
