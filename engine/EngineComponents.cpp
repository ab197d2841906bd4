/*
 * Fills a component registry with the engine's components, from health, game and input through
 * characters, controllers and weapons to AI actions and decisions. Each entry ties a C++ type to a
 * string name and a descriptor: a folder, a summary and, where the component relies on others, a
 * list of needs. A need holds a type id, a readable name, the place where that component must sit
 * and a hint showing what to add; some carry a condition as well. Needs shared by many entries
 * come from small helper functions, and the rest are written out in place. No component is created
 * and no state is kept here, so everything happens during the one call to
 * RegisterEngineComponents.
 */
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
#include "engine/controllers/Controller.h"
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
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsBody.h"
#include "tools/ai/AIBrain.h"
#include "tools/pooling/KVSimpleObjectPooler.h"

namespace Korvane::Engine {
namespace {

// Needs that many AI actions and decisions share.
Platform::ComponentNeed CharacterNeed() {
  // ObjectOrAncestor lets an ability or AI component sit on a child object while the Character is
  // on the root. The hint is a raw string so that its JSON quotes need no escaping. Such a literal
  // ends at the first closing parenthesis directly followed by a double quote, so a hint must not
  // contain that pair; here "(with a controller)" is followed by a space and is fine.
  return {Platform::TypeIdOf<Character>(), "a Character", Platform::ComponentNeed::Place::ObjectOrAncestor,
          R"({"type": "Character"} (with a controller) to the character's root object)"};
}
// Shared by the AI entries that work through a brain. AIActionPlantLookAt spells out the same need
// by hand, so a change to this text has to be repeated there.
Platform::ComponentNeed BrainNeed() {
  // No condition is given, so this need does not depend on how the component is configured, unlike
  // the two walker needs in SteeringNeeds.
  return {Platform::TypeIdOf<Korvane::Tools::AIBrain>(), "an AIBrain",
          Platform::ComponentNeed::Place::ObjectOrAncestor,
          R"({"type": "AIBrain", "States": [...]} to the character's root object)"};
}
// Used by AIDecisionHealth and AIDecisionHit, each of which lists it together with BrainNeed.
Platform::ComponentNeed HealthNeed() {
  // The Health may be on the decision's own object or on one above it, so decisions can be grouped
  // on a child of the character's root.
  return {Platform::TypeIdOf<Health>(), "a Health", Platform::ComponentNeed::Place::ObjectOrAncestor,
          R"({"type": "Health"} to the character's root object)"};
}

// What a steering action needs: a character, the walker its _movementType picks, and a brain.
template <typename Action>
std::vector<Platform::ComponentNeed> SteeringNeeds() {
  // Builds the condition for one movement mode. MovementMode is the action's own nested
  // enumeration, so an Action used with this template must declare it with the values Ground and
  // Air, and must have a _movementType that can be read from here.
  const auto uses = [](typename Action::MovementMode mode) {
    // The mode is captured by value because the returned lambda is stored in the need and outlives
    // this call; a reference would dangle. The static_cast checks nothing at run time, so the
    // condition may only be given a component that really is an Action.
    return
        [mode](const Platform::Component& c) { return static_cast<const Action&>(c)._movementType == mode; };
  };
  // Both walkers are listed, but their conditions exclude each other. For an action whose
  // _movementType is Air, uses(Ground) gives false and uses(Air) gives true, so three of the four
  // needs hold: the character, the CharacterAirMovement and the brain. With Ground, the
  // CharacterMovement takes the place of the air one.
  return {
      CharacterNeed(),
      {Platform::TypeIdOf<CharacterMovement>(), "a CharacterMovement (its _movementType is Ground)",
       Platform::ComponentNeed::Place::ObjectOrAncestor,
       R"({"type": "CharacterMovement"} beside the Character, or "_movementType": "Air" with a CharacterAirMovement)",
       uses(Action::MovementMode::Ground)},
      {Platform::TypeIdOf<CharacterAirMovement>(),
       "a CharacterAirMovement (its _movementType is Air, the default)",
       Platform::ComponentNeed::Place::ObjectOrAncestor,
       R"({"type": "CharacterAirMovement"} beside the Character, or "_movementType": "Ground" with a CharacterMovement)",
       uses(Action::MovementMode::Air)},
      BrainNeed()};
}

}  // namespace

// Adds every entry to the caller's registry, group by group. The string name is separate from the
// C++ type, so renaming a class leaves its registered name as it was, and the hints that spell out
// that name do not follow a change either. A new component needs its header included above and its
// own Register call here.
void RegisterEngineComponents(Platform::ComponentRegistry& registry) {
  // The descriptor stops after the folder and the summary, which means that the entry lists no
  // needs.
  registry.Register<Health>(
      "Health", {"engine/health",
                 "Hit points, invulnerability after hits, death and revival; flashes the model when hit."});
  registry.Register<DamageOnTouch>(
      "DamageOnTouch",
      {"engine/health",
       "Damages the Health of what it touches on its target layers; may hurt itself in return."});
  registry.Register<GameManager>(
      "GameManager",
      {"engine/game", "The persistent game manager: points, saved currency and the game-wide events."});
  registry.Register<InputManager>(
      "InputManager",
      {"engine/input", "Picks the mobile or desktop controls mode and builds the input actions."});
  // Character kit.
  registry.Register<Character>(
      "Character",
      {"engine/characters",
       "Turns an object into a player- or AI-driven character: movement and condition states, abilities "
       "processed every frame.",
       {{Platform::TypeIdOf<Controller>(),
         "a controller (KVCharacterController, KVKinematicRBController or KVRigidBodyController)",
         Platform::ComponentNeed::Place::Object,
         R"({"type": "KVKinematicRBController"} (with a PhysicsBody) or {"type": "KVCharacterController"} (with a CharacterMover))"}}});
  // The controller may be on this object or above it, whereas Character wants it on its own
  // object. The need carries the type id of the common Controller, while its text names three
  // concrete controllers. That text is repeated in seven entries, so a new kind of controller
  // means editing each of them.
  registry.Register<CharacterMovement>(
      "CharacterMovement",
      {"engine/characters",
       "Walking on the ground: turns input (player axes or an AI's wish) into horizontal velocity and the "
       "Idle and Walking states.",
       {CharacterNeed(),
        {Platform::TypeIdOf<Controller>(),
         "a controller (KVCharacterController, KVKinematicRBController or KVRigidBodyController)",
         Platform::ComponentNeed::Place::ObjectOrAncestor,
         R"({"type": "KVKinematicRBController"} beside the Character)"}}});
  // Has the same needs as CharacterMovement. The steering actions choose between the two through
  // their _movementType.
  registry.Register<CharacterAirMovement>(
      "CharacterAirMovement",
      {"engine/characters",
       "Walking in the air: like CharacterMovement without the ground test, moving in the plane of its "
       "input.",
       {CharacterNeed(),
        {Platform::TypeIdOf<Controller>(),
         "a controller (KVCharacterController, KVKinematicRBController or KVRigidBodyController)",
         Platform::ComponentNeed::Place::ObjectOrAncestor,
         R"({"type": "KVKinematicRBController"} beside the Character)"}}});
  // The hint proposes a KVCharacterController where the two walking abilities propose a
  // KVKinematicRBController. It is only a suggestion: the need itself is for a Controller.
  registry.Register<CharacterJump>(
      "CharacterJump",
      {"engine/characters",
       "Jumping off the ground to a set height on the Jump input (or JumpStart), steering in the air.",
       {CharacterNeed(),
        {Platform::TypeIdOf<Controller>(),
         "a controller (KVCharacterController, KVKinematicRBController or KVRigidBodyController)",
         Platform::ComponentNeed::Place::ObjectOrAncestor,
         R"({"type": "KVCharacterController"} beside the Character)"}}});
  // The mover must be on the controller's own object. Needs chain here: CharacterJump asks for a
  // Character, Character asks for a controller beside it, and this controller asks for a
  // CharacterMover beside itself, so all three end up on the same object.
  registry.Register<KVCharacterController>(
      "KVCharacterController", {"engine/controllers",
                                "Moves the character with the capsule mover.",
                                {{Platform::TypeIdOf<Platform::CharacterMover>(), "a CharacterMover",
                                  Platform::ComponentNeed::Place::Object, R"({"type": "CharacterMover"})"}}});
  // The need can only express the presence of a PhysicsBody. That the body has to be Kinematic and
  // have a collision shape is said in the hint alone.
  registry.Register<KVKinematicRBController>(
      "KVKinematicRBController",
      {"engine/controllers",
       "Moves the character as a kinematic body with its own gravity and a ground ray.",
       {{Platform::TypeIdOf<Platform::PhysicsBody>(), "a PhysicsBody", Platform::ComponentNeed::Place::Object,
         R"({"type": "PhysicsBody", "bodyType": "Kinematic"} and a collision shape)"}}});
  // Needs the same component type as the kinematic controller, but the hint leaves out the
  // Kinematic body type because this controller drives a dynamic body.
  registry.Register<KVRigidBodyController>(
      "KVRigidBodyController",
      {"engine/controllers",
       "Drives a dynamic body's velocity with its own gravity and a ground ray.",
       {{Platform::TypeIdOf<Platform::PhysicsBody>(), "a PhysicsBody", Platform::ComponentNeed::Place::Object,
         R"({"type": "PhysicsBody"} and a collision shape)"}}});
  // Weapons.
  registry.Register<Weapon>("Weapon", {"engine/weapons",
                                       "The weapon state machine: delays, uses, reloads and the firing "
                                       "rhythm (the base of the melee and projectile weapons)."});
  registry.Register<MeleeWeapon>(
      "MeleeWeapon", {"engine/weapons", "Hurts by switching on a damage area for a while after a delay."});
  // The pool has to be on the weapon's own object, not on an ancestor such as the character
  // holding it. The hint includes GameObjectToPool because the pool must be told which projectile
  // template to use.
  registry.Register<ProjectileWeapon>(
      "ProjectileWeapon",
      {"engine/weapons",
       "Fires projectiles from its object pool, with an optional spread.",
       {{Platform::TypeIdOf<Korvane::Tools::KVSimpleObjectPooler>(), "a KVSimpleObjectPooler",
         Platform::ComponentNeed::Place::Object,
         R"({"type": "KVSimpleObjectPooler", "GameObjectToPool": "<projectile template>"})"}}});
  registry.Register<Projectile>("Projectile",
                                {"engine/weapons",
                                 "A pooled projectile that flies every physics step, damages through its "
                                 "DamageOnTouch and returns to its pool on a hit."});
  // AIActionShoot lists this ability among its needs, so the controller asked for here is also
  // required, indirectly, of a character that shoots through its brain.
  registry.Register<CharacterHandleWeapon>(
      "CharacterHandleWeapon",
      {"engine/weapons",
       "The ability that holds, equips and fires the character's weapon.",
       {CharacterNeed(),
        {Platform::TypeIdOf<Controller>(),
         "a controller (KVCharacterController, KVKinematicRBController or KVRigidBodyController)",
         Platform::ComponentNeed::Place::ObjectOrAncestor,
         R"({"type": "KVKinematicRBController"} beside the Character)"}}});
  // AI actions.
  registry.Register<AIActionMoveTowardsDestination>(
      "AIActionMoveTowardsDestination",
      {"engine/ai/actions", "Steers the character's walker towards the brain's DestinationPosition.",
       SteeringNeeds<AIActionMoveTowardsDestination>()});
  // The template argument of SteeringNeeds must be the type being registered, because the
  // conditions it builds cast the component to that type. Copying an entry and changing only one
  // of the two would make the condition read the wrong class.
  registry.Register<AIActionMoveTowardsTarget>(
      "AIActionMoveTowardsTarget",
      {"engine/ai/actions", "Steers the character's walker towards the brain's Target.",
       SteeringNeeds<AIActionMoveTowardsTarget>()});
  registry.Register<AIActionSetVelocity>(
      "AIActionSetVelocity",
      {"engine/ai/actions",
       "Once per state visit, steers the walker towards the brain's DestinationPosition and keeps that "
       "direction.",
       SteeringNeeds<AIActionSetVelocity>()});
  // SteeringNeeds does not fit here: the CharacterMovement is required without a condition, with
  // no air alternative, and a controller is required too.
  registry.Register<AIActionJumpPatrol>(
      "AIActionJumpPatrol",
      {"engine/ai/actions",
       "Walks one way, turns at walls and jumps on every grounded pass (after JumpDelay).",
       {CharacterNeed(),
        {Platform::TypeIdOf<CharacterMovement>(), "a CharacterMovement (its walking ability)",
         Platform::ComponentNeed::Place::ObjectOrAncestor,
         R"({"type": "CharacterMovement"} beside the Character)"},
        {Platform::TypeIdOf<Controller>(),
         "a controller (KVCharacterController, KVKinematicRBController or KVRigidBodyController)",
         Platform::ComponentNeed::Place::ObjectOrAncestor,
         R"({"type": "KVKinematicRBController"} beside the Character)"},
        BrainNeed()}});
  // Lists the same four needs as AIActionJumpPatrol, written out again, so an edit to one list
  // does not reach the other.
  registry.Register<AIActionPatrol>(
      "AIActionPatrol",
      {"engine/ai/actions",
       "Walks left and right in a side view, turning at walls (and at holes with AvoidFalling).",
       {CharacterNeed(),
        {Platform::TypeIdOf<CharacterMovement>(), "a CharacterMovement (its walking ability)",
         Platform::ComponentNeed::Place::ObjectOrAncestor,
         R"({"type": "CharacterMovement"} beside the Character)"},
        {Platform::TypeIdOf<Controller>(),
         "a controller (KVCharacterController, KVKinematicRBController or KVRigidBodyController)",
         Platform::ComponentNeed::Place::ObjectOrAncestor,
         R"({"type": "KVKinematicRBController"} beside the Character)"},
        BrainNeed()}});
  // Asks for a brain but no Character, so it suits a turret that is not a character.
  registry.Register<AIActionPlantLookAt>(
      "AIActionPlantLookAt", {"engine/ai/actions",
                              "Turns a pivot towards the brain's Target, turret style.",
                              {{Platform::TypeIdOf<Korvane::Tools::AIBrain>(), "an AIBrain",
                                Platform::ComponentNeed::Place::ObjectOrAncestor,
                                R"({"type": "AIBrain", "States": [...]} to the character's root object)"}}});
  // No controller is listed, since the CharacterHandleWeapon needed here brings that requirement
  // with it.
  registry.Register<AIActionShoot>(
      "AIActionShoot",
      {"engine/ai/actions",
       "Fires the character's weapon on every action pass; stops it when the state is left.",
       {CharacterNeed(),
        {Platform::TypeIdOf<CharacterHandleWeapon>(), "a CharacterHandleWeapon",
         Platform::ComponentNeed::Place::ObjectOrAncestor,
         R"({"type": "CharacterHandleWeapon", "InitialWeapon": "<weapon template>"} beside the Character)"},
        BrainNeed()}});
  // The leading colons pin the class to the global namespace, where it is declared, rather than
  // Korvane::Engine. The same holds for CharacterAttack and AIDecisionCharacterStateChange.
  registry.Register<::AIActionIdle>("AIActionIdle",
                                    {"engine/ai/actions", "Does nothing: a placeholder action."});
  registry.Register<::CharacterAttack>("CharacterAttack",
                                       {"engine/ai/actions", "Does nothing: a placeholder component."});
  // AI decisions.
  registry.Register<AIDecisionColliderHit>(
      "AIDecisionColliderHit",
      {"engine/ai/decisions",
       "True when the character touched something on TargetLayers (after DelayInDetection).",
       {BrainNeed()}});
  registry.Register<AIDecisionColliderOnPath>("AIDecisionColliderOnPath",
                                              {"engine/ai/decisions",
                                               "True when a forward ray hits something on TargetLayers.",
                                               {CharacterNeed(), BrainNeed()}});
  registry.Register<AIDecisionDetectAttackRadius>(
      "AIDecisionDetectAttackRadius",
      {"engine/ai/decisions", "True when the brain's Target is within the attack radius.", {BrainNeed()}});
  // One of the two decisions here whose summary says that they set the brain's Target. The actions
  // and decisions that work on Target rely on something having set it first.
  registry.Register<AIDecisionDetectTargetLine>(
      "AIDecisionDetectTargetLine",
      {"engine/ai/decisions",
       "True when a ray (or three) finds a target on TargetLayer not hidden by ObstaclesLayer; sets the "
       "brain's Target.",
       {CharacterNeed(), BrainNeed()}});
  registry.Register<AIDecisionDetectTargetRadius>(
      "AIDecisionDetectTargetRadius",
      {"engine/ai/decisions",
       "True when a target on TargetLayer is within Radius; sets the brain's Target.",
       {CharacterNeed(), BrainNeed()}});
  // Works on DestinationPosition and not on Target, so it pairs with
  // AIDecisionSetRandomDestination and AIActionMoveTowardsDestination.
  registry.Register<AIDecisionDistanceToDestination>(
      "AIDecisionDistanceToDestination",
      {"engine/ai/decisions",
       "Compares the distance to the brain's DestinationPosition with Distance.",
       {BrainNeed()}});
  registry.Register<AIDecisionDistanceToTarget>(
      "AIDecisionDistanceToTarget",
      {"engine/ai/decisions", "Compares the distance to the brain's Target with Distance.", {BrainNeed()}});
  registry.Register<AIDecisionHealth>("AIDecisionHealth",
                                      {"engine/ai/decisions",
                                       "Compares the character's hit points with HealthValue.",
                                       {HealthNeed(), BrainNeed()}});
  registry.Register<AIDecisionHit>("AIDecisionHit",
                                   {"engine/ai/decisions",
                                    "True once the character has been hit NumberOfHits times in the state.",
                                    {HealthNeed(), BrainNeed()}});
  // The layer field named here is ObstacleLayerMask, while AIDecisionDetectTargetLine has
  // ObstaclesLayer; the two spellings are not interchangeable.
  registry.Register<AIDecisionLineOfSightToTarget>(
      "AIDecisionLineOfSightToTarget",
      {"engine/ai/decisions",
       "True when nothing on ObstacleLayerMask stands between the character and the brain's Target.",
       {BrainNeed()}});
  registry.Register<AIDecisionRotationDifferenceToTarget>(
      "AIDecisionRotationDifferenceToTarget",
      {"engine/ai/decisions",
       "Compares the angle between the forward direction and the Target with AngularDistance.",
       {BrainNeed()}});
  // Its answer is true whatever position it picks, so it serves for its effect on the brain, not
  // as a test.
  registry.Register<AIDecisionSetRandomDestination>(
      "AIDecisionSetRandomDestination", {"engine/ai/decisions",
                                         "Picks a random DestinationPosition within Radius and answers true.",
                                         {BrainNeed()}});
  registry.Register<AIDecisionTargetFacingAI>(
      "AIDecisionTargetFacingAI",
      {"engine/ai/decisions", "True when the brain's Target faces the character.", {BrainNeed()}});
  registry.Register<AIDecisionTimeInState>(
      "AIDecisionTimeInState", {"engine/ai/decisions",
                                "True after a time in the state drawn between AfterTimeMin and AfterTimeMax.",
                                {BrainNeed()}});
  // Counts from the start, whereas AIDecisionTimeInState counts from the entry into the state, so
  // changing state does not restart this one.
  registry.Register<AIDecisionTimeSinceStart>(
      "AIDecisionTimeSinceStart", {"engine/ai/decisions",
                                   "True once AfterTime seconds of game time have passed since start.",
                                   {BrainNeed()}});
  // The only decision registered without a BrainNeed, in keeping with its doing nothing.
  registry.Register<::AIDecisionCharacterStateChange>(
      "AIDecisionCharacterStateChange", {"engine/ai/decisions", "Does nothing: a placeholder decision."});
}

}  // namespace Korvane::Engine
