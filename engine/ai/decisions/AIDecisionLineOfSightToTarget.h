#pragma once
// AIDecisionLineOfSightToTarget: true when nothing on ObstacleLayerMask (trigger volumes included)
// lies on the straight line, in the x-y plane, from the centre of this character's collision shape
// (plus half of LineOfSightOffset) to the brain's Target. False without a target.

#include <cstdint>

#include "engine/layers/LayerManager.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "tools/ai/AIDecision.h"

namespace Platform {
class CollisionShape;
}

namespace Korvane::Engine {

class AIDecisionLineOfSightToTarget : public Tools::AIDecision {
 public:
  std::uint32_t ObstacleLayerMask = LayerManager::ObstaclesLayerMask;
  Platform::Vector3 LineOfSightOffset;

  bool Decide() override { return CheckLineOfSight(); }
  virtual bool CheckLineOfSight();
  /// Finds the collision shape on this object or its nearest ancestor.
  void Initialization() override;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  Platform::Ref<Platform::CollisionShape> _collider;
  Platform::Vector3 _raycastOrigin;
};

}  // namespace Korvane::Engine
