/*
 * Ties an ability to the character and controller it works with, and supplies the checks and
 * animator access that abilities such as CharacterJump build on. Initialization finds both, has
 * the character set itself up, binds the animator and then reports to the character;
 * AssignCharacter repeats the binding when another character takes the ability in. The animator
 * and the parameter set both come from the character, so it has to be initialised before
 * BindAnimator runs. A missing controller is looked for again on each request.
 */
#include "engine/characters/CharacterAbility.h"

#include <algorithm>

#include "engine/characters/Character.h"
#include "engine/controllers/Controller.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

namespace Korvane::Engine {

void CharacterAbility::OnCreate() {
  Initialization();
}

// Reads both states afresh on each call, so the answer can change within a frame as abilities
// switch states. Empty blocking lists block nothing, and without a character or its state machines
// AbilityPermitted alone decides.
bool CharacterAbility::AbilityAuthorized() const {
  const Character* character = _character.Get();
  if (character != nullptr && character->MovementState && character->ConditionState) {
    const MovementStates movement = character->MovementState->CurrentState();
    if (std::find(BlockingMovementStates.begin(), BlockingMovementStates.end(), movement) !=
        BlockingMovementStates.end()) {
      return false;
    }
    const ConditionStates condition = character->ConditionState->CurrentState();
    if (std::find(BlockingConditionStates.begin(), BlockingConditionStates.end(), condition) !=
        BlockingConditionStates.end()) {
      return false;
    }
  }
  return AbilityPermitted;
}

void CharacterAbility::Initialization() {
  // Inactive ancestors count too: abilities are created before their objects are activated. An
  // ability on one of a character's additional nodes outside its tree keeps the character that
  // collected it.
  Character* character = GetComponentInParent<Character>(true);
  if (character == nullptr) character = _character.Get();
  _character.Reset(character);
  _controller.Reset(GetComponentInParent<Controller>(true));
  if (!_controller && character != nullptr) _controller.Reset(character->GetController());
  // A character created after this ability has not made its state machines or animator yet.
  if (character != nullptr) character->EnsureInitialized();
  // Has to follow EnsureInitialized: it copies the character's animator, and with a null one no
  // parameter would be registered.
  BindAnimator();
  // Set before NoteAbilityCreated, so the ability already counts as initialised while the
  // character collects its abilities again.
  _abilityInitialized = true;
  if (character != nullptr) character->NoteAbilityCreated(*this);
}

void CharacterAbility::AssignCharacter(Character& character) {
  // Being handed the same character again changes nothing; returning here spares a second
  // controller lookup and parameter registration.
  if (_character.Get() == &character) return;
  _character.Reset(&character);
  _controller.Reset(GetComponentInParent<Controller>(true));
  if (!_controller) _controller.Reset(character.GetController());
  BindAnimator();
}

void CharacterAbility::BindAnimator() {
  _animator.Reset(_character ? _character->GetAnimator() : nullptr);
  if (_animator) InitializeAnimatorParameters();
}

void CharacterAbility::InitializeAnimatorParameters() {}

void CharacterAbility::RegisterAnimatorParameter(std::string_view parameterName,
                                                 Platform::AnimatorParameterType type, int& hash) {
  // The hash is stored even when the parameter is absent; membership in the set is what tells a
  // checked write that it exists. If "Speed" is registered as a Float but the animation controller
  // has it as a Bool, the hash is filled in and the set stays unchanged.
  hash = Platform::Animator::StringToHash(parameterName);
  if (_animator && Tools::KVAnimatorExtensions::KVHasParameterOfType(*_animator, parameterName, type)) {
    AnimatorParameters().insert(hash);
  }
}

void CharacterAbility::HandleInput() {}

void CharacterAbility::ProcessAbility() {
  HandleInput();
}

void CharacterAbility::UpdateAnimator() {}
void CharacterAbility::OnRespawn() {}
void CharacterAbility::OnDeath() {}
void CharacterAbility::OnHit() {}

Tools::KVStateMachine<CharacterAbility::MovementStates>* CharacterAbility::MovementState() const {
  return _character ? _character->MovementState.get() : nullptr;
}

Tools::KVStateMachine<CharacterAbility::ConditionStates>* CharacterAbility::ConditionState() const {
  return _character ? _character->ConditionState.get() : nullptr;
}

Tools::KVAnimatorExtensions::HashSet& CharacterAbility::AnimatorParameters() const {
  return _character ? _character->GetAnimatorParameters() : _ownParameters;
}

bool CharacterAbility::PerformAnimatorSanityChecks() const {
  return _character ? _character->PerformAnimatorSanityChecks : true;
}

Controller* CharacterAbility::GetController() {
  // A controller added after the ability (objects built in code) is found on first need.
  if (!_controller) _controller.Reset(GetComponentInParent<Controller>(true));
  if (!_controller && _character) _controller.Reset(_character->GetController());
  return _controller.Get();
}

bool CharacterAbility::HasController() {
  if (GetController() != nullptr) return true;
  // The flag limits the warning to one per ability, however often callers ask. The lookup above is
  // still repeated, so a controller added later makes this return true.
  if (!_missingControllerReported) {
    _missingControllerReported = true;
    Platform::Log::Warning("[" + GetTypeName() + "] " + GetName() +
                           " has no Controller on its object or above it: the ability does nothing");
  }
  return false;
}

void CharacterAbility::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("AbilityPermitted", AbilityPermitted, {.description = "master switch of the ability"});
  visitor.Field("BlockingMovementStates", BlockingMovementStates,
                {.description = "movement states in which the ability may not act"});
  visitor.Field("BlockingConditionStates", BlockingConditionStates,
                {.description = "condition states in which the ability may not act"});
  visitor.Field("CastTime", CastTime, {.description = "not read", .unit = "seconds"});
}

}  // namespace Korvane::Engine
