/*
 * Heals a player-controlled character that touches the trigger, reports the change and switches
 * the pack off. Both trigger callbacks lead to Touch, which holds the conditions: a living
 * character that is no AI and has health to regain.
 */
#include "arena/ArenaPickup.h"

#include "core/events/KVDamageTakenEvent.h"
#include "engine/characters/Character.h"
#include "engine/health/Health.h"
#include "platform/physics/CollisionShape.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

void ArenaPickup::OnTriggerEnter(Platform::CollisionShape& other) {
  Touch(other);
}

// Serves a player who entered at full health: once hurt while still inside, they are healed
// without a second entry.
void ArenaPickup::OnTriggerStay(Platform::CollisionShape& other) {
  Touch(other);
}

void ArenaPickup::Touch(Platform::CollisionShape& other) {
  // A further contact after the heal finds the pack inactive and must not heal again.
  if (!IsActiveAndEnabled()) return;
  Platform::SceneObject& touched = other.GetContactObject();
  const auto* character = touched.GetComponent<Korvane::Engine::Character>();
  auto* health = touched.GetComponent<Korvane::Engine::Health>();
  if (character == nullptr || character->IsAi() || health == nullptr || health->CurrentHealth <= 0) return;
  // A full player leaves the pack where it is, for later.
  if (health->CurrentHealth >= health->MaximumHealth) return;
  const float before = static_cast<float>(health->CurrentHealth);
  health->GetHealth(Amount, {});
  // Told as the damage reports are, so the bar and the number above the player follow.
  Korvane::Engine::KVDamageTakenEvent::Trigger({}, &touched, &GetSceneObject(),
                                               static_cast<float>(health->CurrentHealth), 0.0f, before,
                                               static_cast<float>(health->MaximumHealth));
  // Switched off, not destroyed: the referee replaces an inactive pack when the next wave starts.
  GetSceneObject().SetActive(false);
}

void ArenaPickup::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("Amount", Amount, {.description = "hit points given back", .unit = "hit points", .min = 0});
}
