#pragma once
// AIDecisionColliderOnPath: true when a ray of rayLength from this object along the direction its
// physics body moves hits a solid shape on TargetLayers (trigger volumes are not seen).

#include <cstdint>

#include "platform/core/Ref.h"
#include "tools/ai/AIDecision.h"

namespace Platform {
class PhysicsBody;
}

namespace Korvane::Engine {

class Character;

class AIDecisionColliderOnPath : public Tools::AIDecision {
 public:
  std::uint32_t TargetLayers = 0;
  float rayLength = 2.0f;

  bool Decide() override { return EvaluateCollision(); }
  virtual bool EvaluateCollision();
  virtual void OnHit() {}
  /// Finds the character and the physics body on this object or its nearest ancestors.
  void Initialization() override;
  void OnEnterState() override { _collidedInThisFrame = false; }
  void OnExitState() override;
  /// Casts the ray; logs the name of what it hit.
  bool ColliderInPath();

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  bool _collidedInThisFrame = false;
  Platform::Ref<Platform::PhysicsBody> _rb;
  Platform::Ref<Character> _character;
};

}  // namespace Korvane::Engine
