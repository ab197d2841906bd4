#pragma once
// Raised by Health on every accepted hit.

#include "core/events/KVEventManager.h"
#include "platform/core/Ref.h"

namespace Platform {
class SceneObject;
}

namespace Korvane::Engine {

class Character;  // the character kit's component; empty on anything that is not a character

struct KVDamageTakenEvent {
  Platform::Ref<Character> AffectedCharacter;
  Platform::Ref<Platform::SceneObject> AffectedGameObject;
  /// What caused the damage; may be empty.
  Platform::Ref<Platform::SceneObject> Instigator;
  float CurrentHealth = 0.0f;
  float DamageCaused = 0.0f;
  float PreviousHealth = 0.0f;
  float MaxHealth = 0.0f;

  KVDamageTakenEvent() = default;
  KVDamageTakenEvent(Platform::Ref<Character> affectedCharacter,
                     Platform::Ref<Platform::SceneObject> affectedGameObject,
                     Platform::Ref<Platform::SceneObject> instigator, float currentHealth, float damageCaused,
                     float previousHealth, float maxHealth)
      : AffectedCharacter(affectedCharacter),
        AffectedGameObject(affectedGameObject),
        Instigator(instigator),
        CurrentHealth(currentHealth),
        DamageCaused(damageCaused),
        PreviousHealth(previousHealth),
        MaxHealth(maxHealth) {}

  /// The shared record that Trigger fills in.
  static KVDamageTakenEvent e;

  /// Writes all seven fields into `e` and raises a copy of it.
  static void Trigger(Platform::Ref<Character> affectedCharacter,
                      Platform::Ref<Platform::SceneObject> affectedGameObject,
                      Platform::Ref<Platform::SceneObject> instigator, float currentHealth,
                      float damageCaused, float previousHealth, float maxHealth) {
    e.AffectedCharacter = affectedCharacter;
    e.AffectedGameObject = affectedGameObject;
    e.Instigator = instigator;
    e.CurrentHealth = currentHealth;
    e.DamageCaused = damageCaused;
    e.PreviousHealth = previousHealth;
    e.MaxHealth = maxHealth;
    Tools::KVEventManager::TriggerEvent<KVDamageTakenEvent>(e);
  }
};

inline KVDamageTakenEvent KVDamageTakenEvent::e{};

}  // namespace Korvane::Engine
