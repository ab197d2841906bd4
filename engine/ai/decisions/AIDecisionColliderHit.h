#pragma once
// AIDecisionColliderHit: true when the last contact or trigger report of this object's shapes (in
// the step before the evaluation) was with an object on TargetLayers. For DelayInDetection seconds
// of evaluations after the state is entered it answers false; the delay counts down only while the
// brain asks.

#include <cstdint>

#include "tools/ai/AIDecision.h"

namespace Korvane::Engine {

class AIDecisionColliderHit : public Tools::AIDecision {
 public:
  std::uint32_t TargetLayers = 0;
  float DelayInDetection = 0.0f;

  bool Decide() override { return EvaluateCollision(); }
  virtual bool EvaluateCollision();
  virtual void OnHit() {}
  void OnEnterState() override;
  void OnExitState() override;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnContactBegin(const Platform::Collision& collision) override;
  void OnContactStay(const Platform::Collision& collision) override;
  void OnTriggerEnter(Platform::CollisionShape& other) override;
  void OnTriggerStay(Platform::CollisionShape& other) override;

  // Each report overwrites the previous one: the last report of the step decides.
  void Report(const Platform::SceneObject& other);

  bool _collidedInThisFrame = false;
  float _timer = 0.0f;
};

}  // namespace Korvane::Engine
