#pragma once
// CharacterHandleWeapon: the character ability that holds the current weapon. It creates the weapon
// from a template at its mount point (WeaponAttachment, else its own object), parents it there and
// makes the character its owner; it reads the fire input of a Player character and offers
// ShootStart, ShootStop, ForceStop, Reload and ChangeWeapon to other code (the AI's shooting action).
//
// Fire input: the primary pointer button (the mouse's, or a finger that is not on an on-screen
// control, so steering the on-screen stick never shoots) or the "Fire" action of the input settings
// (gamepad trigger or button, keys, and the on-screen fire button, which writes one of its
// controls), from the PlayerInput on the character or above it when there is one, else from the
// input system's settings. While fire is held the weapon is started every frame; the frame it is
// released the weapon is stopped. A semi-automatic weapon fires once per press, however long it is
// held. A missing "Fire" action is logged once; the pointer and code still fire.
//
// Blocked (AbilityAuthorized false) in the movement and condition states the ability lists; shooting
// also needs the character's condition to be Normal or ControlledMovement.

#include <memory>
#include <string>

#include "engine/characters/CharacterAbility.h"
#include "platform/core/Ref.h"
#include "platform/scene/Template.h"

namespace Platform {
class Animator;
class InputAction;
}  // namespace Platform

namespace Korvane::Engine {

class Weapon;

class CharacterHandleWeapon : public CharacterAbility {
 public:
  /// Name of the input action that fires.
  static constexpr const char* FireActionName = "Fire";

  CharacterHandleWeapon();
  ~CharacterHandleWeapon() override;

  // ---- Editor fields ------------------------------------------------------------------------
  /// Template whose root carries the weapon equipped at setup.
  std::shared_ptr<Platform::Template> InitialWeapon;
  /// The weapon instance in use.
  Platform::Ref<Weapon> CurrentWeapon;
  /// Lets the weapon bind the owner's animation controller.
  bool AutomaticallyBindAnimator = true;
  /// Mount point and parent of the weapon; the ability's own object when not set.
  Platform::Ref<Platform::SceneObject> WeaponAttachment;
  /// OnHit interrupts the current weapon.
  bool GettingHitInterruptsAttack = false;
  /// Preferred animation controller for the weapon; no code of the kit sets it.
  Platform::Ref<Platform::Animator> CharacterAnimator;

  // ---- Operations ---------------------------------------------------------------------------
  /// 1: the identifier of this handler among a character's weapon handlers.
  virtual int HandleWeaponID() const { return 1; }
  /// The ability's initialization, then Setup().
  void Initialization() override;
  /// Finds the character, defaults the mount point and equips InitialWeapon.
  virtual void Setup();
  /// Starts the weapon, when authorised, armed and in a Normal or ControlledMovement condition:
  /// movement state Attacking.
  virtual void ShootStart();
  /// Releases the trigger (movement state Idle), unless the weapon's state or its release flags say
  /// the release has no effect now.
  void ShootStop();
  /// Releases the trigger whatever the weapon's state; movement state Idle.
  virtual void ForceStop();
  /// Starts a reload of the current weapon.
  virtual void Reload();
  /// Replaces the current weapon with a copy of `newWeapon` made at the mount point (the old one
  /// is destroyed). With `combo` the current weapon is re-equipped instead: no copy, nothing
  /// destroyed, re-mounted, re-owned and initialised again. `newWeapon` null: unarmed, combo or not.
  virtual void ChangeWeapon(Weapon* newWeapon, const std::string& weaponID, bool combo = false);
  /// AbilityAuthorized.
  bool CheckMoveConditions() const { return AbilityAuthorized(); }
  /// Reads the fire input of a non-AI character.
  void HandleInput() override;
  /// HandleInput only.
  void ProcessAbility() override;
  void OnRespawn() override;
  /// The character died: ForceStop, so no weapon fires on for the dead.
  void OnDeath() override;
  void OnHit() override;

  /// The fire action followed, or nullptr (no input system, or no "Fire" in its settings).
  Platform::InputAction* GetFireAction();

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override {}
  void OnDisable() override {}

 private:
  Platform::Transform& Attachment() const;

  // The fire action of the character's PlayerInput, or of a set of our own built from the input
  // system's settings.
  Platform::InputAction* _fireAction = nullptr;
  Platform::Ref<Platform::Component> _fireActionOwner;
  bool _fireActionLookedUp = false;
  bool _fromPlayerInput = false;
  bool _fireHeldLastFrame = false;
  // A semi-automatic weapon was started by the press still held.
  bool _pressUsed = false;
};

}  // namespace Korvane::Engine
