#include "engine/weapons/CharacterHandleWeapon.h"

#include "engine/characters/Character.h"
#include "engine/weapons/Weapon.h"
#include "platform/animation/Animator.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "tools/helpers/KVAnimatorExtensions.h"

namespace Korvane::Engine {

using States = Weapon::WeaponStates;

CharacterHandleWeapon::CharacterHandleWeapon() = default;
CharacterHandleWeapon::~CharacterHandleWeapon() = default;

void CharacterHandleWeapon::Initialization() {
  CharacterAbility::Initialization();
  Setup();
  // Followed from now on, so a press made before the first frame of the ability is not missed.
  if (_character && !_character->IsAi()) GetFireAction();
}

// Worked out at each call, so a mount point assigned later takes effect at the next weapon change.
Platform::Transform& CharacterHandleWeapon::Attachment() const {
  if (Platform::SceneObject* attachment = WeaponAttachment.Get()) return attachment->GetTransform();
  return GetTransform();
}

void CharacterHandleWeapon::Setup() {
  // A handler on a character's additional node outside its tree keeps the character given to it.
  if (Character* character = GetComponentInParent<Character>(true)) _character.Reset(character);
  if (!WeaponAttachment) WeaponAttachment.Reset(&GetSceneObject());
  if (InitialWeapon) {
    auto* weapon = InitialWeapon->GetRoot().GetComponent<Weapon>();
    if (weapon == nullptr) {
      Platform::Log::Error("[CharacterHandleWeapon] " + GetName() +
                           ": the initial weapon's template has no Weapon on its root");
      return;
    }
    ChangeWeapon(weapon, std::string(), false);
  }
}

void CharacterHandleWeapon::ShootStart() {
  Weapon* weapon = CurrentWeapon.Get();
  Character* character = _character.Get();
  if (!AbilityAuthorized() || weapon == nullptr || character == nullptr || !character->ConditionState) return;
  const ConditionStates condition = character->ConditionState->CurrentState();
  if (condition != ConditionStates::Normal && condition != ConditionStates::ControlledMovement) return;
  // The movement state changes before the weapon is asked to start, and it does not depend on what
  // the weapon then does.
  if (character->MovementState) character->MovementState->ChangeState(MovementStates::Attacking);
  weapon->WeaponInputStart();
}

void CharacterHandleWeapon::ShootStop() {
  Weapon* weapon = CurrentWeapon.Get();
  if (!AbilityAuthorized() || weapon == nullptr) return;
  // A release during a use or a reload returns before anything changes, so the character stays
  // Attacking. For a use, HandleInput finishes the job once the weapon reaches
  // WeaponDelayBetweenUses with the trigger still up.
  switch (weapon->CurrentState()) {
    case States::WeaponUse:
    case States::WeaponReloadStart:
    case States::WeaponReload:
    case States::WeaponReloadStop:
      return;
    case States::WeaponDelayBeforeUse:
      if (!weapon->DelayBeforeUseReleaseInterruption) return;
      break;
    case States::WeaponDelayBetweenUses:
      if (!weapon->TimeBetweenUsesReleaseInterruption) return;
      break;
    default:
      break;
  }
  if (Character* character = _character.Get(); character != nullptr && character->MovementState)
    character->MovementState->ChangeState(MovementStates::Idle);
  weapon->WeaponInputStop();
}

void CharacterHandleWeapon::ForceStop() {
  // Unlike ShootStop, this asks neither AbilityAuthorized nor the weapon's state, so it also works
  // while the ability is blocked.
  if (Weapon* weapon = CurrentWeapon.Get()) weapon->WeaponInputStop();
  if (Character* character = _character.Get(); character != nullptr && character->MovementState)
    character->MovementState->ChangeState(MovementStates::Idle);
}

void CharacterHandleWeapon::Reload() {
  if (Weapon* weapon = CurrentWeapon.Get()) weapon->InitiateReloadWeapon();
}

void CharacterHandleWeapon::ChangeWeapon(Weapon* newWeapon, const std::string& weaponID, bool combo) {
  // A combo change re-equips the weapon held (the one passed in only says that there is one); no
  // copy is made, and the weapon held is not destroyed, or the ability would hold a weapon that
  // vanishes at the end of the frame. Without a new weapon, combo or not, the character unarms.
  const bool keepCurrent = combo && newWeapon != nullptr;
  if (Weapon* old = CurrentWeapon.Get()) {
    ShootStop();
    if (_animator) {
      for (const Platform::AnimatorParameter& parameter : _animator->GetParameters()) {
        if (parameter.name == old->EquippedAnimationParameter)
          Tools::KVAnimatorExtensions::UpdateAnimatorBool(*_animator, parameter.name, false);
      }
    }
    if (!keepCurrent) old->GetSceneObject().GetEngine().Destroy(old->GetSceneObject());
  }

  if (newWeapon == nullptr) {
    CurrentWeapon.Reset();
    return;
  }

  Platform::Transform& attachment = Attachment();
  if (!combo) {
    Platform::SceneObject& copy = GetSceneObject().GetEngine().Instantiate(
        newWeapon->GetSceneObject(), attachment.GetPosition(), attachment.GetRotation(), &attachment);
    CurrentWeapon.Reset(copy.GetComponent<Weapon>());
  }
  Weapon* weapon = CurrentWeapon.Get();
  if (weapon == nullptr) return;

  weapon->GetTransform().SetParent(&attachment, true);
  weapon->SetOwner(_character.Get(), this);
  weapon->WeaponID = weaponID;
  weapon->Initialization();
  InitializeAnimatorParameters();
}

Platform::InputAction* CharacterHandleWeapon::GetFireAction() {
  // Looked up once; again only when the PlayerInput it came from is gone.
  if (_fireActionLookedUp && !(_fromPlayerInput && !_fireActionOwner)) return _fireAction;
  _fireAction = nullptr;
  _fireActionOwner.Reset();
  _fromPlayerInput = false;

  if (auto* playerInput = GetComponentInParent<Platform::PlayerInput>(true)) {
    _fireAction = playerInput->FindAction(FireActionName);
    _fireActionOwner.Reset(playerInput);
    _fromPlayerInput = true;
  } else {
    // No player-input component above: the engine's shared action, which the input system owns.
    _fireAction = Platform::InputSystem::Of(GetEngine()).FindSharedAction(FireActionName);
  }
  if (_fireAction == nullptr && !_fireActionLookedUp) {
    Platform::Log::Error(std::string("No action ") + FireActionName + " in input settings");
  }
  _fireActionLookedUp = true;
  return _fireAction;
}

void CharacterHandleWeapon::HandleInput() {
  Character* character = _character.Get();
  if (character == nullptr || character->IsAi()) return;
  Platform::InputAction* fire = GetFireAction();
  // Pointer button 0 is the mouse's primary button or a finger off the on-screen controls, so a
  // finger steering the on-screen stick never shoots.
  const Platform::InputSystem& input = Platform::InputSystem::Of(GetEngine());
  const bool held = (fire != nullptr && fire->IsPressed()) || input.IsPointerButtonHeld(0);
  Weapon* weapon = CurrentWeapon.Get();

  if (held) {
    const bool semiAuto = weapon != nullptr && weapon->TriggerMode == Weapon::TriggerModes::SemiAuto;
    if (!(semiAuto && _pressUsed)) {
      const bool wasIdle = weapon != nullptr && weapon->CurrentState() == States::WeaponIdle;
      ShootStart();
      // One use per press: the press that started a semi-automatic weapon starts it no more.
      if (semiAuto && wasIdle && weapon->CurrentState() != States::WeaponIdle) _pressUsed = true;
    }
  } else {
    if (_fireHeldLastFrame) ShootStop();
    _pressUsed = false;
  }
  _fireHeldLastFrame = held;

  weapon = CurrentWeapon.Get();
  if (weapon != nullptr && weapon->CurrentState() == States::WeaponDelayBetweenUses && !held) {
    // A release that came during a use stops the weapon only now; the character stops attacking
    // with it, or it would stay Attacking (and unable to walk) after the burst.
    if (character->MovementState && character->MovementState->CurrentState() == MovementStates::Attacking)
      character->MovementState->ChangeState(MovementStates::Idle);
    weapon->WeaponInputStop();
  }
}

void CharacterHandleWeapon::ProcessAbility() {
  HandleInput();
}

void CharacterHandleWeapon::OnRespawn() {
  Setup();
}

void CharacterHandleWeapon::OnDeath() {
  // Whatever the weapon's state and the blocking states: ShootStop leaves a weapon in the middle of
  // a use, or one whose release does not interrupt it, firing on for a dead character.
  ForceStop();
}

void CharacterHandleWeapon::OnHit() {
  if (!GettingHitInterruptsAttack) return;
  if (Weapon* weapon = CurrentWeapon.Get()) weapon->Interrupt();
}

void CharacterHandleWeapon::Describe(Platform::FieldVisitor& visitor) {
  CharacterAbility::Describe(visitor);
  visitor.Field("InitialWeapon", InitialWeapon, {.description = "the weapon template equipped at start"});
  visitor.Field("AutomaticallyBindAnimator", AutomaticallyBindAnimator,
                {.description = "let the weapon drive the owner's animation controller"});
  visitor.Field("WeaponAttachment", WeaponAttachment,
                {.description = "mount point and parent of the weapon (this object when empty)"});
  visitor.Field("GettingHitInterruptsAttack", GettingHitInterruptsAttack,
                {.description = "a hit interrupts the weapon's use"});
}

}  // namespace Korvane::Engine
