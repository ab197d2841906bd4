/*
 * Connects a Health's hit and death events to two feedback sets, played at this object's position.
 * The subscription lasts from enable to disable, and _listening records whether it stands, so that
 * adding and removing stay paired.
 */
#include "arena/HealthFeedback.h"

#include "engine/health/Health.h"
#include "platform/feedback/FeedbackSet.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

void HealthFeedback::OnEnable() {
  if (!TargetHealth)
    TargetHealth =
        Platform::Ref<Korvane::Engine::Health>(GetSceneObject().GetComponent<Korvane::Engine::Health>());
  // Without a Health nothing is subscribed and the flag stays false, so a later enable tries
  // again.
  if (!TargetHealth || _listening) return;
  TargetHealth->OnHit.Add(this, &HealthFeedback::OnHit);
  TargetHealth->OnDeath.Add(this, &HealthFeedback::OnDeath);
  _listening = true;
}

void HealthFeedback::OnDisable() {
  if (!_listening) return;
  // The Health may be gone already; the flag is cleared either way.
  if (TargetHealth) {
    TargetHealth->OnHit.Remove(this, &HealthFeedback::OnHit);
    TargetHealth->OnDeath.Remove(this, &HealthFeedback::OnDeath);
  }
  _listening = false;
}

void HealthFeedback::OnHit(float damage, float invincibilityDuration) {
  if (!HitFeedback) return;
  // Filled in before Play so this hit's damage is shown; a set without floating text still plays.
  if (Platform::FeedbackEffect* text = HitFeedback->FindEffect(Platform::FeedbackType::FloatingText)) {
    text->text = "-";
    text->amount = damage;
  }
  HitFeedback->Play(GetSceneObject().GetTransform().GetPosition());
}

void HealthFeedback::OnDeath() {
  // Played where the character fell; the set stays with the object, which the arena takes away.
  if (DeathFeedback) DeathFeedback->Play(GetSceneObject().GetTransform().GetPosition());
}

void HealthFeedback::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("TargetHealth", TargetHealth);
  visitor.Field("HitFeedback", HitFeedback);
  visitor.Field("DeathFeedback", DeathFeedback);
}
