#pragma once
// Weapon: the base of every weapon. A state machine over WeaponStates turns the pressing and
// releasing of a trigger into timed uses: an optional delay before the first use, a delay between
// uses, automatic or semi-automatic fire, interruption and reloading. It keeps two boolean
// parameters of its owner's animation controller up to date ("equipped" and "in use"). The attack
// of a use is the subclass's WeaponUse() (MeleeWeapon, ProjectileWeapon).
//
// The states advance only in the after-frame hook (OnLateFrame), one case per pass: a state entered
// during a pass is handled on the next one, so a use without delays is performed on the second pass
// after WeaponInputStart. Countdowns use the frame's game time. Nothing happens before the first
// Initialization() (which CharacterHandleWeapon calls when it equips the weapon).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/state/KVStateMachine.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "tools/helpers/KVAnimatorExtensions.h"

namespace Platform {
class Animator;
}  // namespace Platform

namespace Korvane::Engine {

class Character;
class CharacterHandleWeapon;
class Controller;

class Weapon : public Platform::Component {
 public:
  enum class TriggerModes : std::int32_t { SemiAuto = 0, Auto = 1 };
  enum class WeaponStates : std::int32_t {
    WeaponIdle = 0,
    WeaponStart = 1,
    WeaponDelayBeforeUse = 2,
    WeaponUse = 3,
    WeaponDelayBetweenUses = 4,
    WeaponStop = 5,
    WeaponReloadNeeded = 6,
    WeaponReloadStart = 7,
    WeaponReload = 8,
    WeaponReloadStop = 9,
    WeaponInterrupted = 10,
  };
  using WeaponStateMachine = Tools::KVStateMachine<WeaponStates>;

  // ---- Set by the handler -------------------------------------------------------------------
  /// The identifier ChangeWeapon gave this weapon.
  std::string WeaponID;
  /// The character holding the weapon (SetOwner).
  Platform::Ref<Character> Owner;
  /// The ability that equipped it (SetOwner).
  Platform::Ref<CharacterHandleWeapon> WeaponHandler;
  /// Made at the first Initialization(), with change events on (KVStateChangeEvent<WeaponStates>).
  std::unique_ptr<WeaponStateMachine> WeaponState;

  // ---- Editor fields ------------------------------------------------------------------------
  TriggerModes TriggerMode = TriggerModes::Auto;
  /// Seconds from the trigger press to the first use.
  float DelayBeforeUse = 0.0f;
  /// Releasing the trigger during the delay before use stops the weapon.
  bool DelayBeforeUseReleaseInterruption = true;
  /// Seconds between two uses.
  float TimeBetweenUses = 0.1f;
  /// Releasing the trigger during the delay between uses stops the weapon.
  bool TimeBetweenUsesReleaseInterruption = true;
  /// Interrupt() has an effect only when set.
  bool Interruptable = false;
  /// Seconds a reload takes.
  float ReloadTime = 1.0f;
  /// Boolean parameter of the owner's animation controller set while the weapon is held.
  std::string EquippedAnimationParameter;
  /// Boolean parameter set while the owner attacks and the weapon is between its press and release.
  std::string UseAnimationParameter;

  // ---- Operations ---------------------------------------------------------------------------
  /// First call: makes WeaponState and registers the animator parameters. Every call: WeaponIdle.
  virtual void Initialization();
  /// Holds the owner and its handler, finds the owner's controller and (when the handler lets it)
  /// binds the animation controller: the handler's, else the character's, else the owner object's.
  virtual void SetOwner(Character* newOwner, CharacterHandleWeapon* handleWeapon);
  /// Trigger pressed: from WeaponIdle, starts the weapon. Ignored while reloading.
  virtual void WeaponInputStart();
  /// Trigger released: stops the weapon. Ignored while reloading.
  virtual void WeaponInputStop();
  /// WeaponStart.
  virtual void TurnWeaponOn();
  /// Unless idle or stopping: marks the trigger released and goes to WeaponStop.
  virtual void TurnWeaponOff();
  /// WeaponInterrupted, when Interruptable.
  virtual void Interrupt();
  /// One pass of the state machine (the after-frame hook): the animator, then the current case.
  virtual void ProcessWeaponState();
  virtual void CaseWeaponIdle();
  virtual void CaseWeaponStart();
  virtual void CaseWeaponDelayBeforeUse();
  virtual void CaseWeaponUse();
  virtual void CaseWeaponDelayBetweenUses();
  virtual void CaseWeaponStop();
  virtual void CaseWeaponReloadNeeded();
  virtual void CaseWeaponReloadStart();
  virtual void CaseWeaponReload();
  virtual void CaseWeaponReloadStop();
  virtual void CaseWeaponInterrupted();
  /// The attack of one use; nothing in the base.
  virtual void WeaponUse();
  /// WeaponUse state (the attack follows on the next pass). Ignored while reloading.
  virtual void ShootRequest();
  /// Undoes what a use changed on the character; nothing in the base.
  virtual void ResetCharacterModifications();
  /// Starts a reload unless one is under way.
  virtual void InitiateReloadWeapon();
  /// Registers both parameters on the bound animation controller (when there is one).
  virtual void InitializeAnimatorParameters();
  virtual void AddParametersToAnimator(Platform::Animator& animator,
                                       Tools::KVAnimatorExtensions::HashSet& parameters);
  /// Writes both parameters (when animator, state machine and registration exist).
  virtual void UpdateAnimator();
  virtual void UpdateAnimator(Platform::Animator& animator,
                              const Tools::KVAnimatorExtensions::HashSet& parameters);
  /// Notifications of the attack's outcome; nothing in the base.
  virtual void WeaponHit() {}
  virtual void WeaponHitDamageable() {}
  virtual void WeaponHitNonDamageable() {}
  virtual void WeaponMiss() {}
  virtual void WeaponKill() {}

  /// The current state; WeaponIdle before the first Initialization().
  WeaponStates CurrentState() const;
  bool IsInitialized() const { return _initialized; }
  bool IsReloading() const { return _reloading; }
  /// The animation controller bound by SetOwner, or nullptr.
  Platform::Animator* GetOwnerAnimator() const { return _ownerAnimator.Get(); }
  /// The owner's controller found by SetOwner, or nullptr.
  Controller* GetController() const;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnLateFrame() override { ProcessWeaponState(); }

  Platform::Ref<Platform::Animator> _ownerAnimator;
  std::optional<Tools::KVAnimatorExtensions::HashSet> _ownerAnimatorParameters;
  float _delayBeforeUseCounter = 0.0f;
  float _delayBetweenUsesCounter = 0.0f;
  float _reloadingCounter = 0.0f;
  bool _triggerReleased = false;
  bool _reloading = false;
  Platform::Ref<Controller> _controller;
  bool _initialized = false;
  int _equippedAnimationParameter = 0;
  int _useAnimationParameter = 0;

 private:
  void ChangeState(WeaponStates state);
};

std::span<const Platform::EnumEntry> EnumEntries(Weapon::TriggerModes);
std::span<const Platform::EnumEntry> EnumEntries(Weapon::WeaponStates);

}  // namespace Korvane::Engine
