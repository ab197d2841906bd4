/*
 * Shows health as a whole number on a text label. Values arrive by two routes: damage events,
 * filtered by the parent object's id, and optionally the hit delegate of a health component found
 * through the parents. Both end in UpdateProgressBar. Enabling opens the routes and disabling
 * closes them, while OnStart settles the label and the owner id and shows the first value.
 */
#include "tools/health/KVHealthText.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/events/EventRegister.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

namespace Korvane::Tools {

namespace {

// Truncation toward zero into 32 bits; values beyond the range saturate, NaN shows 0.
std::int32_t TruncateToInt32(float value) {
  // Tested first because NaN fails both comparisons below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(value)) return 0;
  // The bound is 2^31, as float cannot hold 2147483647 exactly; -2^31 itself fits, hence the
  // strict test below.
  if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (value < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

void KVHealthText::OnEnable() {
  EventRegister::KVEventStartListening<Engine::KVDamageTakenEvent>(this);
  if (ShouldSubscribeToHealth) SubscribeToHealth();
}

void KVHealthText::OnDisable() {
  EventRegister::KVEventStopListening<Engine::KVDamageTakenEvent>(this);
  // Uses _subscribed, not HealthRef, since HealthRef can be reassigned while the handler stays on
  // the earlier health.
  if (KVHealthSource* health = _subscribed.Get()) health->GetHitDelegate().Remove(this, &KVHealthText::OnHit);
  _subscribed.Reset();
}

void KVHealthText::OnStart() {
  if (!textUI) textUI.Reset(GetComponent<Platform::TextLabel>());
  if (const Platform::Transform* parent = GetTransform().GetParent())
    OwnerId = parent->GetSceneObject().GetId();
  if (KVHealthSource* health = HealthRef.Get()) UpdateProgressBar(health->GetCurrentHealthPoints());
}

void KVHealthText::UpdateProgressBar(float health) {
  // The fraction is dropped, not rounded: 72.9 shows 72, and 0.4 shows 0 although some health
  // remains.
  if (Platform::TextLabel* label = textUI.Get()) label->SetText(std::to_string(TruncateToInt32(health)));
}

void KVHealthText::SubscribeToHealth() {
  // The search result replaces any HealthRef set in the editor.
  HealthRef.Reset(GetComponentInParent<KVHealthSource>(true));
  KVHealthSource* health = HealthRef.Get();
  if (health == nullptr) return;
  // Once per health: enabling again, or a second call, does not show every hit twice.
  if (KVHealthSource* previous = _subscribed.Get())
    previous->GetHitDelegate().Remove(this, &KVHealthText::OnHit);
  health->GetHitDelegate().Add(this, &KVHealthText::OnHit);
  _subscribed.Reset(health);
}

void KVHealthText::OnHit(float damage, float invincibilityDuration) {
  // The points are read back from the health rather than computed from the damage.
  if (KVHealthSource* health = HealthRef.Get()) UpdateProgressBar(health->GetCurrentHealthPoints());
}

void KVHealthText::OnKVEvent(Engine::KVDamageTakenEvent damageTakenEvent) {
  const Platform::SceneObject* affected = damageTakenEvent.AffectedGameObject.Get();
  if (affected != nullptr && affected->GetId() == OwnerId) UpdateProgressBar(damageTakenEvent.CurrentHealth);
}

void KVHealthText::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("textUI", textUI,
                {.description = "the label that shows the number (the one on this object when empty)"});
  visitor.Field("HealthRef", HealthRef, {.description = "the Health shown"});
  visitor.Field("ShouldSubscribeToHealth", ShouldSubscribeToHealth,
                {.description = "also follow the Health's hit delegate directly"});
}

}  // namespace Korvane::Tools
