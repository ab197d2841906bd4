#include "engine/EngineComponents.h"

#include "engine/ai/actions/AIActionIdle.h"
#include "engine/ai/actions/AIActionJumpPatrol.h"
#include "engine/ai/actions/AIActionMoveTowardsDestination.h"
#include "engine/ai/actions/AIActionMoveTowardsTarget.h"
#include "engine/ai/actions/AIActionPatrol.h"
#include "engine/ai/actions/AIActionPlantLookAt.h"
#include "engine/ai/actions/AIActionSetVelocity.h"
#include "engine/ai/actions/AIActionShoot.h"
#include "engine/ai/actions/CharacterAttack.h"
#include "engine/ai/decisions/AIDecisionCharacterStateChange.h"
#include "engine/ai/decisions/AIDecisionColliderHit.h"
#include "engine/ai/decisions/AIDecisionColliderOnPath.h"
#include "engine/ai/decisions/AIDecisionDetectAttackRadius.h"
#include "engine/ai/decisions/AIDecisionDetectTargetLine.h"
#include "engine/ai/decisions/AIDecisionDetectTargetRadius.h"
#include "engine/ai/decisions/AIDecisionDistanceToDestination.h"
#include "engine/ai/decisions/AIDecisionDistanceToTarget.h"
#include "engine/ai/decisions/AIDecisionHealth.h"
#include "engine/ai/decisions/AIDecisionHit.h"
#include "engine/ai/decisions/AIDecisionLineOfSightToTarget.h"
#include "engine/ai/decisions/AIDecisionRotationDifferenceToTarget.h"
#include "engine/ai/decisions/AIDecisionSetRandomDestination.h"
#include "engine/ai/decisions/AIDecisionTargetFacingAI.h"
#include "engine/ai/decisions/AIDecisionTimeInState.h"
#include "engine/ai/decisions/AIDecisionTimeSinceStart.h"
#include "engine/characters/Character.h"
#include "engine/characters/CharacterAirMovement.h"
#include "engine/characters/CharacterJump.h"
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
  registry.Register<CharacterJump>("CharacterJump");
  registry.Register<KVCharacterController>("KVCharacterController");
  registry.Register<KVKinematicRBController>("KVKinematicRBController");
  registry.Register<KVRigidBodyController>("KVRigidBodyController");
  // Weapons.
  registry.Register<Weapon>("Weapon");
  registry.Register<MeleeWeapon>("MeleeWeapon");
  registry.Register<ProjectileWeapon>("ProjectileWeapon");
  registry.Register<Projectile>("Projectile");
  registry.Register<CharacterHandleWeapon>("CharacterHandleWeapon");
  // AI actions.
  registry.Register<AIActionMoveTowardsDestination>("AIActionMoveTowardsDestination");
  registry.Register<AIActionMoveTowardsTarget>("AIActionMoveTowardsTarget");
  registry.Register<AIActionSetVelocity>("AIActionSetVelocity");
  registry.Register<AIActionJumpPatrol>("AIActionJumpPatrol");
  registry.Register<AIActionPatrol>("AIActionPatrol");
  registry.Register<AIActionPlantLookAt>("AIActionPlantLookAt");
  registry.Register<AIActionShoot>("AIActionShoot");
  registry.Register<::AIActionIdle>("AIActionIdle");
  registry.Register<::CharacterAttack>("CharacterAttack");
  // AI decisions.
  registry.Register<AIDecisionColliderHit>("AIDecisionColliderHit");
  registry.Register<AIDecisionColliderOnPath>("AIDecisionColliderOnPath");
  registry.Register<AIDecisionDetectAttackRadius>("AIDecisionDetectAttackRadius");
  registry.Register<AIDecisionDetectTargetLine>("AIDecisionDetectTargetLine");
  registry.Register<AIDecisionDetectTargetRadius>("AIDecisionDetectTargetRadius");
  registry.Register<AIDecisionDistanceToDestination>("AIDecisionDistanceToDestination");
  registry.Register<AIDecisionDistanceToTarget>("AIDecisionDistanceToTarget");
  registry.Register<AIDecisionHealth>("AIDecisionHealth");
  registry.Register<AIDecisionHit>("AIDecisionHit");
  registry.Register<AIDecisionLineOfSightToTarget>("AIDecisionLineOfSightToTarget");
  registry.Register<AIDecisionRotationDifferenceToTarget>("AIDecisionRotationDifferenceToTarget");
  registry.Register<AIDecisionSetRandomDestination>("AIDecisionSetRandomDestination");
  registry.Register<AIDecisionTargetFacingAI>("AIDecisionTargetFacingAI");
  registry.Register<AIDecisionTimeInState>("AIDecisionTimeInState");
  registry.Register<AIDecisionTimeSinceStart>("AIDecisionTimeSinceStart");
  registry.Register<::AIDecisionCharacterStateChange>("AIDecisionCharacterStateChange");
}

}  // namespace Korvane::Engine
