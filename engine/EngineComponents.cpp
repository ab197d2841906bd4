#include "engine/EngineComponents.h"

#include "engine/characters/Character.h"
#include "engine/characters/CharacterAirMovement.h"
#include "engine/characters/CharacterMovement.h"
#include "engine/controllers/KVCharacterController.h"
#include "engine/controllers/KVKinematicRBController.h"
#include "engine/controllers/KVRigidBodyController.h"
#include "engine/game/GameManager.h"
#include "engine/health/DamageOnTouch.h"
#include "engine/health/Health.h"
#include "engine/input/InputManager.h"
#include "engine/weapons/CharacterHandleWeapon.h"
#include "engine/weapons/MeleeWeapon.h"
#include "engine/weapons/Projectile.h"
#include "engine/weapons/ProjectileWeapon.h"
#include "engine/weapons/Weapon.h"
#include "platform/data/ComponentRegistry.h"

namespace Korvane::Engine {

void RegisterEngineComponents(Platform::ComponentRegistry& registry) {
  registry.Register<Health>("Health");
  registry.Register<DamageOnTouch>("DamageOnTouch");
  registry.Register<GameManager>("GameManager");
  registry.Register<InputManager>("InputManager");
  // Character kit.
  registry.Register<Character>("Character");
  registry.Register<CharacterMovement>("CharacterMovement");
  registry.Register<CharacterAirMovement>("CharacterAirMovement");
  registry.Register<KVCharacterController>("KVCharacterController");
  registry.Register<KVKinematicRBController>("KVKinematicRBController");
  registry.Register<KVRigidBodyController>("KVRigidBodyController");
  // Weapons.
  registry.Register<Weapon>("Weapon");
  registry.Register<MeleeWeapon>("MeleeWeapon");
  registry.Register<ProjectileWeapon>("ProjectileWeapon");
  registry.Register<Projectile>("Projectile");
  registry.Register<CharacterHandleWeapon>("CharacterHandleWeapon");
}

}  // namespace Korvane::Engine
