#pragma once
// The component on a waiting-pool scene object: the list of clones it holds, shared by every pooler
// that uses this waiting pool.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace Korvane::Tools {

class KVObjectPool : public Platform::Component {
 public:
  /// The clones held by this waiting pool, in creation order (poolers append; nobody removes).
  std::vector<Platform::Ref<Platform::SceneObject>> PooledGameObjects;
};

}  // namespace Korvane::Tools
