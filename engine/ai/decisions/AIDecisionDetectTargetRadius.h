#pragma once
// AIDecisionDetectTargetRadius: looks for the nearest active object tagged TargetEnemyTag among the
// shapes on TargetLayer within Radius of this object; the one found becomes the brain's Target and
// DestinationPosition and is kept, without a new search, for DetectionCooldown seconds of
// evaluations. Answers whether the brain has a target.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "tools/ai/AIDecision.h"

namespace Platform {
class CollisionShape;
}

namespace Korvane::Engine {

class Character;

class AIDecisionDetectTargetRadius : public Tools::AIDecision {
 public:
  float Radius = 3.0f;
  /// For the editor's drawing only.
  Platform::Vector3 DetectionOriginOffset;
  std::uint32_t TargetLayer = 0;
  /// Only objects with this tag count; empty stands for "Untagged".
  std::string TargetEnemyTag;
  float DetectionCooldown = 2.0f;

  bool Decide() override { return DetectTarget(); }
  virtual bool DetectTarget();
  void Initialization() override;
  void OnEnterState() override;
  /// Among `colliders`, the object nearest to this one that is active and tagged `tag`, or nullptr.
  Platform::SceneObject* GetNearestEnemy(const std::vector<Platform::CollisionShape*>& colliders,
                                         const std::string& tag) const;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  Platform::Vector3 _facingDirection;
  Platform::Vector3 _raycastOrigin;
  Platform::Ref<Character> _character;
  // Reused between searches so a search allocates nothing once warmed up.
  std::vector<Platform::CollisionShape*> _detectionCollider;
  float _timer = 0.0f;
};

}  // namespace Korvane::Engine
