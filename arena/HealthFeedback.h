#pragma once
// HealthFeedback: plays a feedback set when its Health is hit (with the damage as a floating
// amount) and another when it dies, at the object's position. The arena's characters use it so
// every hit and death is seen and heard.

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace Platform {
class FeedbackSet;
class FieldVisitor;
}  // namespace Platform

namespace Korvane::Engine {
class Health;
}

class HealthFeedback : public Platform::Component {
 public:
  Platform::Ref<Korvane::Engine::Health> TargetHealth;
  Platform::Ref<Platform::FeedbackSet> HitFeedback;
  Platform::Ref<Platform::FeedbackSet> DeathFeedback;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnHit(float damage, float invincibilityDuration);
  void OnDeath();
  bool _listening = false;
};
