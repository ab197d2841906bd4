/*
 * Runs a weapon as a state machine in which input only requests a state and ProcessWeaponState
 * does the work. Each call of it updates the animator, then runs the one case of the current
 * state; a state set there is handled on the next call. A plain shot goes from idle through start,
 * an optional delay, use and the wait between uses, then stops or repeats. The _reloading flag
 * locks out trigger input and shots until the reload ends or is interrupted. SetOwner should come
 * before the first Initialization, which registers the animator parameters only once and only if
 * an animator is bound.
 */
#include "engine/weapons/Weapon.h"

#include <array>

#include "engine/characters/Character.h"
#include "engine/controllers/Controller.h"
#include "engine/weapons/CharacterHandleWeapon.h"
#include "platform/animation/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

namespace Korvane::Engine {

namespace Anim = Tools::KVAnimatorExtensions;
using States = Weapon::WeaponStates;

void Weapon::ChangeState(WeaponStates state) {
  if (WeaponState) WeaponState->ChangeState(state);
}

Weapon::WeaponStates Weapon::CurrentState() const {
  // Before Initialization there is no state machine; the weapon then reports idle, and ChangeState
  // does nothing.
  return WeaponState ? WeaponState->CurrentState() : States::WeaponIdle;
}

Controller* Weapon::GetController() const {
  return _controller.Get();
}

void Weapon::Initialization() {
  // The state machine and the animator parameters are set up once; later calls only put the weapon
  // back to idle.
  if (!_initialized) {
    WeaponState =
        std::make_unique<WeaponStateMachine>(Platform::Ref<Platform::SceneObject>(GetSceneObject()), true);
    InitializeAnimatorParameters();
    _initialized = true;
  }
  ChangeState(States::WeaponIdle);
}

void Weapon::SetOwner(Character* newOwner, CharacterHandleWeapon* handleWeapon) {
  Owner.Reset(newOwner);
  // A null owner clears Owner alone; the handler, controller and animator keep their last values.
  if (newOwner == nullptr) return;
  WeaponHandler.Reset(handleWeapon);
  _controller.Reset(newOwner->GetSceneObject().GetComponent<Controller>());
  // A weapon equipped without a handler binds as the handler's default would.
  if (handleWeapon != nullptr && !handleWeapon->AutomaticallyBindAnimator) return;
  // The animator is looked up in order: the handler's, then the character's, then one on the
  // character's own object.
  Platform::Animator* animator = handleWeapon != nullptr ? handleWeapon->CharacterAnimator.Get() : nullptr;
  if (animator == nullptr) animator = newOwner->CharacterAnimator.Get();
  if (animator == nullptr) animator = newOwner->GetSceneObject().GetComponent<Platform::Animator>();
  _ownerAnimator.Reset(animator);
}

void Weapon::WeaponInputStart() {
  if (_reloading) return;
  // A press counts only from idle, so pressing again during a delay or between uses neither
  // restarts nor queues a shot.
  if (CurrentState() == States::WeaponIdle) {
    _triggerReleased = false;
    TurnWeaponOn();
  }
}

void Weapon::WeaponInputStop() {
  if (_reloading) return;
  TurnWeaponOff();
}

void Weapon::TurnWeaponOn() {
  ChangeState(States::WeaponStart);
}

void Weapon::TurnWeaponOff() {
  const WeaponStates state = CurrentState();
  // An idle or already stopping weapon is left as it is, so a release without a running shot does
  // not send it through WeaponStop.
  if (state == States::WeaponIdle || state == States::WeaponStop) return;
  _triggerReleased = true;
  ChangeState(States::WeaponStop);
}

void Weapon::Interrupt() {
  if (Interruptable) ChangeState(States::WeaponInterrupted);
}

void Weapon::ShootRequest() {
  if (_reloading) return;
  ChangeState(States::WeaponUse);
}

void Weapon::InitiateReloadWeapon() {
  // Without a state machine the request is refused, since nothing would ever run the case that
  // clears _reloading. A second request during a reload is refused too, so it cannot restart the
  // countdown.
  if (_reloading || !WeaponState) return;
  ChangeState(States::WeaponReloadStart);
  _reloading = true;
}

void Weapon::ResetCharacterModifications() {}

// Does nothing here; a derived weapon puts its effect in an override, as ProjectileWeapon does to
// fire.
void Weapon::WeaponUse() {}

void Weapon::ProcessWeaponState() {
  if (!WeaponState) return;
  // The animator is updated before the case runs, so it sees the state left by the previous call.
  // This way WeaponUse, which lasts a single call, still reaches the animator.
  UpdateAnimator();
  switch (WeaponState->CurrentState()) {
    case States::WeaponIdle:
      CaseWeaponIdle();
      break;
    case States::WeaponStart:
      CaseWeaponStart();
      break;
    case States::WeaponDelayBeforeUse:
      CaseWeaponDelayBeforeUse();
      break;
    case States::WeaponUse:
      CaseWeaponUse();
      break;
    case States::WeaponDelayBetweenUses:
      CaseWeaponDelayBetweenUses();
      break;
    case States::WeaponStop:
      CaseWeaponStop();
      break;
    case States::WeaponReloadNeeded:
      CaseWeaponReloadNeeded();
      break;
    case States::WeaponReloadStart:
      CaseWeaponReloadStart();
      break;
    case States::WeaponReload:
      CaseWeaponReload();
      break;
    case States::WeaponReloadStop:
      CaseWeaponReloadStop();
      break;
    case States::WeaponInterrupted:
      CaseWeaponInterrupted();
      break;
  }
}

void Weapon::CaseWeaponIdle() {}

void Weapon::CaseWeaponStart() {
  // Without a delay the use is requested at once, but WeaponUse itself runs on the next
  // ProcessWeaponState call.
  if (DelayBeforeUse > 0.0f) {
    _delayBeforeUseCounter = DelayBeforeUse;
    ChangeState(States::WeaponDelayBeforeUse);
  } else {
    ShootRequest();
  }
}

void Weapon::CaseWeaponDelayBeforeUse() {
  _delayBeforeUseCounter -= Platform::Time::FrameTime();
  if (_delayBeforeUseCounter <= 0.0f) ShootRequest();
}

void Weapon::CaseWeaponUse() {
  // The use runs while the state is still WeaponUse. The state is then set unconditionally, so a
  // state change made inside an override of WeaponUse is replaced here.
  WeaponUse();
  _delayBetweenUsesCounter = TimeBetweenUses;
  ChangeState(States::WeaponDelayBetweenUses);
}

void Weapon::CaseWeaponDelayBetweenUses() {
  _delayBetweenUsesCounter -= Platform::Time::FrameTime();
  // The time past zero is not carried over, and the repeated use runs one call later. With
  // TimeBetweenUses 0.25 and frames of 0.125 seconds, two calls count down and the third fires, so
  // uses are 0.375 seconds apart.
  if (_delayBetweenUsesCounter > 0.0f) return;
  // Auto repeats until the trigger is released. SemiAuto goes through WeaponStop back to idle and
  // needs a new press, even if the trigger is still held.
  if (TriggerMode == TriggerModes::Auto && !_triggerReleased) {
    ShootRequest();
  } else {
    TurnWeaponOff();
  }
}

void Weapon::CaseWeaponStop() {
  ChangeState(States::WeaponIdle);
}

void Weapon::CaseWeaponReloadNeeded() {
  // TurnWeaponOff sets WeaponStop and marks the trigger released, but the change to idle below
  // follows in the same call, so CaseWeaponStop does not run.
  TurnWeaponOff();
  ResetCharacterModifications();
  ChangeState(States::WeaponIdle);
}

void Weapon::CaseWeaponReloadStart() {
  // The countdown starts on the next call. Even with ReloadTime 0 a reload takes three calls, one
  // each for WeaponReloadStart, WeaponReload and WeaponReloadStop.
  _reloadingCounter = ReloadTime;
  ChangeState(States::WeaponReload);
}

void Weapon::CaseWeaponReload() {
  ResetCharacterModifications();
  _reloadingCounter -= Platform::Time::FrameTime();
  if (_reloadingCounter <= 0.0f) ChangeState(States::WeaponReloadStop);
}

void Weapon::CaseWeaponReloadStop() {
  // Input was ignored until this point, so a trigger held through the reload does not fire by
  // itself; it takes a new press.
  _reloading = false;
  ChangeState(States::WeaponIdle);
}

void Weapon::CaseWeaponInterrupted() {
  TurnWeaponOff();
  ResetCharacterModifications();
  // An interrupted reload is abandoned: left set, the flag would refuse every later press and reload.
  _reloading = false;
  ChangeState(States::WeaponIdle);
}

void Weapon::InitializeAnimatorParameters() {
  // With no animator bound the parameter set stays empty, and UpdateAnimator then skips this
  // weapon.
  if (!_ownerAnimator) return;
  _ownerAnimatorParameters.emplace();
  AddParametersToAnimator(*_ownerAnimator, *_ownerAnimatorParameters);
}

void Weapon::AddParametersToAnimator(Platform::Animator& animator, Anim::HashSet& parameters) {
  Anim::AddAnimatorParameterIfExists(animator, EquippedAnimationParameter, _equippedAnimationParameter,
                                     Anim::ParameterType::Bool, parameters);
  Anim::AddAnimatorParameterIfExists(animator, UseAnimationParameter, _useAnimationParameter,
                                     Anim::ParameterType::Bool, parameters);
}

void Weapon::UpdateAnimator() {
  if (_ownerAnimator && WeaponState && _ownerAnimatorParameters)
    UpdateAnimator(*_ownerAnimator, *_ownerAnimatorParameters);
}

void Weapon::UpdateAnimator(Platform::Animator& animator, const Anim::HashSet& parameters) {
  Anim::UpdateAnimatorBool(animator, _equippedAnimationParameter, true, parameters, true);
  const WeaponStates state = CurrentState();
  // The use parameter needs both the owner's movement state to be Attacking and the weapon to be
  // in a delay or use state. A weapon without an owner, or whose owner has no movement state
  // machine, reports false.
  const bool attacking = Owner && Owner->MovementState &&
                         Owner->MovementState->CurrentState() == CharacterStates::MovementStates::Attacking;
  const bool inUse = state == States::WeaponDelayBeforeUse || state == States::WeaponUse ||
                     state == States::WeaponDelayBetweenUses;
  Anim::UpdateAnimatorBool(animator, _useAnimationParameter, attacking && inUse, parameters, true);
}

void Weapon::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("TriggerMode", TriggerMode,
                {.description = "SemiAuto fires once per press, Auto keeps firing while held"});
  visitor.Field("DelayBeforeUse", DelayBeforeUse,
                {.description = "wait between the request and the use", .unit = "seconds", .min = 0});
  visitor.Field("DelayBeforeUseReleaseInterruption", DelayBeforeUseReleaseInterruption,
                {.description = "releasing the trigger during the delay before use stops the weapon"});
  visitor.Field("TimeBetweenUses", TimeBetweenUses,
                {.description = "wait after each use", .unit = "seconds", .min = 0});
  visitor.Field("TimeBetweenUsesReleaseInterruption", TimeBetweenUsesReleaseInterruption,
                {.description = "releasing the trigger during the wait between uses stops the weapon"});
  visitor.Field("Interruptable", Interruptable,
                {.description = "Interrupt() stops the weapon only when set"});
  visitor.Field("ReloadTime", ReloadTime, {.description = "length of a reload", .unit = "seconds", .min = 0});
  visitor.Field("EquippedAnimationParameter", EquippedAnimationParameter,
                {.description = "boolean animation parameter set while the weapon is held"});
  visitor.Field("UseAnimationParameter", UseAnimationParameter,
                {.description = "boolean animation parameter set while the weapon is used"});
}

std::span<const Platform::EnumEntry> EnumEntries(Weapon::TriggerModes) {
  // The array is static because the returned span only points at it and must stay valid after the
  // call.
  static constexpr std::array<Platform::EnumEntry, 2> entries{{{"SemiAuto", 0}, {"Auto", 1}}};
  return entries;
}

std::span<const Platform::EnumEntry> EnumEntries(Weapon::WeaponStates) {
  // The size is written out, so a new state needs it raised together with its entry here and its
  // case in ProcessWeaponState.
  static constexpr std::array<Platform::EnumEntry, 11> entries{{{"WeaponIdle", 0},
                                                                {"WeaponStart", 1},
                                                                {"WeaponDelayBeforeUse", 2},
                                                                {"WeaponUse", 3},
                                                                {"WeaponDelayBetweenUses", 4},
                                                                {"WeaponStop", 5},
                                                                {"WeaponReloadNeeded", 6},
                                                                {"WeaponReloadStart", 7},
                                                                {"WeaponReload", 8},
                                                                {"WeaponReloadStop", 9},
                                                                {"WeaponInterrupted", 10}}};
  return entries;
}

}  // namespace Korvane::Engine
