/*
 * Ties one character together: it creates the movement and condition state machines, collects
 * abilities from its own object and from extra nodes, and runs them frame by frame. Initialization
 * sets this up once, and EnsureInitialized lets a caller that arrives early trigger it. Each frame
 * the abilities do their work first and the animation parameters are written afterwards, so the
 * animator is given the state the abilities have just produced. Group events and the SetCondition
 * methods change the condition from outside.
 */
#include "engine/characters/Character.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/events/EventRegister.h"
#include "engine/controllers/Controller.h"
#include "engine/health/DamageOnTouch.h"
#include "engine/health/Health.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/math/Vector3.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

namespace Korvane::Engine {

namespace {
constexpr const char* _groundedAnimationParameterName = "Grounded";
constexpr const char* _wonAnimationParameterName = "Won";
constexpr const char* _lostAnimationParameterName = "Lost";

}  // namespace

void Character::OnCreate() {
  EnsureInitialized();
}

// Methods that may be called before OnCreate go through here, as SetConditionDead does; once the
// flag is set, further calls do nothing.
void Character::EnsureInitialized() {
  if (!_initialized) Initialization();
}

// Running this again keeps the existing state machines and the collected abilities, but resets
// CharacterState and looks up the neighbouring components afresh.
void Character::Initialization() {
  // Set first: abilities collected below may ask for the character's initialization again.
  _initialized = true;
  Platform::Ref<Platform::SceneObject> self(&GetSceneObject());
  // Made once: abilities, AI and weapons hold on to these machines.
  if (!MovementState) MovementState = std::make_unique<MovementStateMachine>(self, SendStateChangeEvents);
  if (!ConditionState) ConditionState = std::make_unique<ConditionStateMachine>(self, SendStateChangeEvents);
  CharacterState = CharacterStates{};

  const Platform::SceneObject& object = GetSceneObject();
  _controller.Reset(object.GetComponent<Controller>());
  CacheAbilitiesAtInit();
  _health.Reset(object.GetComponent<Health>());
  _damageOnTouch.Reset(object.GetComponent<DamageOnTouch>());
  AssignAnimator();
  aiBrain.Reset(object.GetComponent<Tools::AIBrain>());
}

void Character::CacheAbilitiesAtInit() {
  if (!_abilitiesCachedOnce) CacheAbilities();
}

// Rebuilds the whole list: the abilities on this object come first, then those of each additional
// node in the order the nodes are listed. ProcessAbilities and UpdateAnimators run them in that
// same order. _found is scratch space reused by each lookup, so its content is copied out before
// the next one.
void Character::CacheAbilities() {
  GetSceneObject().GetComponents<CharacterAbility>(_found);
  _characterAbilities.assign(_found.begin(), _found.end());

  for (const Platform::Ref<Platform::SceneObject>& node : AdditionalAbilityNodes) {
    if (!node) continue;
    // Inactive objects too: a character placed or cloned inactive collects its abilities at
    // creation, before anything of it is active.
    node->GetComponentsInChildren<CharacterAbility>(_found, true);
    for (CharacterAbility* ability : _found) {
      // A node outside the character's tree has no character above it to find: it is given this one.
      if (ability->GetComponentInParent<Character>(true) == nullptr) ability->AssignCharacter(*this);
      _characterAbilities.emplace_back(ability);
    }
  }
  // Set last, so during the first collection NoteAbilityCreated returns early instead of starting
  // a second one inside it.
  _abilitiesCachedOnce = true;
}

// Keeps the list complete when an ability appears after the first collection. Abilities are
// compared by address; a known one changes nothing, and an unknown one causes a full rebuild
// rather than an append, which preserves the order CacheAbilities sets up.
void Character::NoteAbilityCreated(const CharacterAbility& ability) {
  if (!_abilitiesCachedOnce) return;  // collected later, with everything then present
  const bool known =
      std::any_of(_characterAbilities.begin(), _characterAbilities.end(),
                  [&](const Platform::Ref<CharacterAbility>& a) { return a.Get() == &ability; });
  if (!known) CacheAbilities();
}

void Character::AssignAnimator() {
  // An animator assigned in CharacterAnimator takes precedence over one found on this object.
  Platform::Animator* animator = CharacterAnimator.Get();
  if (animator == nullptr) animator = GetSceneObject().GetComponent<Platform::Animator>();
  _animator.Reset(animator);
  if (animator != nullptr) {
    InitializeAnimatorParameters();
  } else if (!_missingAnimatorReported) {
    // Remembered so that repeated calls report the missing animator only once for this character.
    _missingAnimatorReported = true;
    Platform::Log::Information("[Character] " + GetName() +
                               " has no animation controller: its animation parameters are not written");
  }
}

// The new group counts from the next group event on, because OnKVEvent reads the field when the
// event arrives.
void Character::AssignGroup(std::int32_t newGroupID) {
  groupID = newGroupID;
}

void Character::OnFrame() {
  EveryFrame();
}

void Character::EveryFrame() {
  HandleCharacterStatus();
  ProcessAbilities();
  UpdateAnimators();
}

void Character::HandleCharacterStatus() {}

void Character::ProcessAbilities() {
  // By index: an ability may add components (and so re-collect) while it processes.
  for (std::size_t i = 0; i < _characterAbilities.size(); ++i) {
    // Fetched through the Ref on each round, since the entry may have become empty or the list may
    // have been rebuilt by the ability before it.
    CharacterAbility* ability = _characterAbilities[i].Get();
    // An ability that is disabled or not yet initialised is passed over but stays in the list, so
    // it joins in on the first frame that finds it ready.
    if (ability != nullptr && ability->IsEnabled() && ability->AbilityInitialized())
      ability->ProcessAbility();
  }
}

void Character::InitializeAnimatorParameters() {
  if (!_animator) return;
  // Emptied first, so that parameters registered for an earlier animator do not linger in the list
  // handed to the later writes.
  _animatorParameters = {};
  using Tools::KVAnimatorExtensions::AddAnimatorParameterIfExists;
  constexpr auto Bool = Platform::AnimatorParameterType::Bool;
  AddAnimatorParameterIfExists(*_animator, _groundedAnimationParameterName, _groundedAnimationParameter, Bool,
                               _animatorParameters);
  AddAnimatorParameterIfExists(*_animator, _wonAnimationParameterName, _wonAnimationParameter, Bool,
                               _animatorParameters);
  AddAnimatorParameterIfExists(*_animator, _lostAnimationParameterName, _lostAnimationParameter, Bool,
                               _animatorParameters);
}

void Character::UpdateAnimators() {
  Platform::Animator* animator = _animator.Get();
  if (animator == nullptr) return;
  using Tools::KVAnimatorExtensions::UpdateAnimatorBool;
  const bool check = PerformAnimatorSanityChecks;
  // Without a controller the grounded parameter is not written at all, rather than being set to
  // false.
  if (HasController()) {
    UpdateAnimatorBool(*animator, _groundedAnimationParameter, _controller->ControllerState.IsGrounded(),
                       _animatorParameters, check);
  }
  // Won and Lost are both written on each update, so leaving either condition clears its
  // parameter: Won gives true and false, Lost gives false and true, and Normal gives false for
  // both.
  const ConditionStates condition = ConditionState->CurrentState();
  UpdateAnimatorBool(*animator, _wonAnimationParameter, condition == ConditionStates::Won,
                     _animatorParameters, check);
  UpdateAnimatorBool(*animator, _lostAnimationParameter, condition == ConditionStates::Lost,
                     _animatorParameters, check);
  // Abilities write their own parameters after the character's, under the same conditions as in
  // ProcessAbilities.
  for (std::size_t i = 0; i < _characterAbilities.size(); ++i) {
    CharacterAbility* ability = _characterAbilities[i].Get();
    if (ability != nullptr && ability->IsEnabled() && ability->AbilityInitialized())
      ability->UpdateAnimator();
  }
}

// Puts the character into its end state when its own group wins or loses. With groupID 2, a Won
// event for group 2 sets the Won condition, while one for group 1 is ignored, as is an event of
// another type.
void Character::OnKVEvent(CharacterGroupEvent e) {
  if (e.GroupID != groupID) return;
  if (e.EventType != CharacterGroupEventTypes::Won && e.EventType != CharacterGroupEventTypes::Lost) return;
  if (HasController()) _controller->SetHorizontalVelocity(Platform::Vector3::Zero());
  MovementState->ChangeState(MovementStates::Null);
  ConditionState->ChangeState(e.EventType == CharacterGroupEventTypes::Won ? ConditionStates::Won
                                                                           : ConditionStates::Lost);
  // A brain added after the character (objects built in code) is found now.
  if (!aiBrain) aiBrain.Reset(GetSceneObject().GetComponent<Tools::AIBrain>());
  // A brain left enabled could go on steering the character after the result; this method does not
  // switch it back on.
  if (aiBrain) aiBrain->SetEnabled(false);
}

// Listening lasts only while the component is enabled, so a win or loss announced while it is
// disabled does not reach it. Each start here needs the matching stop in OnDisable, because the
// register is given a pointer to this object.
void Character::OnEnable() {
  Tools::EventRegister::KVEventStartListening<CharacterGroupEvent>(this);
}

void Character::OnDisable() {
  Tools::EventRegister::KVEventStopListening<CharacterGroupEvent>(this);
}

Health* Character::GetHealth() const {
  return _health.Get();
}
DamageOnTouch* Character::GetDamageOnTouch() const {
  return _damageOnTouch.Get();
}

// Can be called before OnCreate, when the state machine does not exist yet, hence the
// initialisation first. The condition changes before the abilities are told, so their OnDeath
// already finds the character dead.
void Character::SetConditionDead() {
  EnsureInitialized();
  ConditionState->ChangeState(ConditionStates::Dead);
  // Each ability hears of the death: an automatic weapon started before it would otherwise fire on
  // by itself until the body leaves play, and a salvo fired by the dead hurts after the round is over.
  for (std::size_t i = 0; i < _characterAbilities.size(); ++i) {
    // Unlike the per-frame loops, this one also reaches abilities that are disabled or not
    // initialised.
    if (CharacterAbility* ability = _characterAbilities[i].Get()) ability->OnDeath();
  }
}

// Changes the condition alone: the abilities get no call that mirrors OnDeath.
void Character::SetConditionNormal() {
  EnsureInitialized();
  ConditionState->ChangeState(ConditionStates::Normal);
}

Controller* Character::GetController() {
  // A controller added after the character (objects built in code) is found on first need.
  if (!_controller) _controller.Reset(GetSceneObject().GetComponent<Controller>());
  return _controller.Get();
}

// UpdateAnimators asks this on each update, so the warning is held to one per character. The
// lookup itself is repeated while no controller is known, so one added later is still picked up
// after the warning.
bool Character::HasController() {
  if (GetController() != nullptr) return true;
  if (!_missingControllerReported) {
    _missingControllerReported = true;
    Platform::Log::Warning("[Character] " + GetName() +
                           " has no Controller on its object: grounding and stopping are skipped");
  }
  return false;
}

void Character::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("CharacterType", CharacterType,
                {.description = "Player reads the input axes; AI is driven by an AIBrain"});
  visitor.Field("OpponentLayerMask", OpponentLayerMask,
                {.description =
                     "layers of this character's opponents (melee weapons and owned contact damage hit them)",
                 .layerMask = true});
  visitor.Field("CharacterAnimator", CharacterAnimator,
                {.description = "the animation controller to drive (the one on this object when empty)"});
  visitor.Field("PerformAnimatorSanityChecks", PerformAnimatorSanityChecks,
                {.description = "write only the animation parameters the controller has"});
  visitor.Field("CharacterModel", CharacterModel,
                {.description = "the visual model (Health flashes its renderer)"});
  visitor.Field("AdditionalAbilityNodes", AdditionalAbilityNodes,
                {.description = "further objects whose abilities belong to this character"});
  visitor.Field("SendStateChangeEvents", SendStateChangeEvents,
                {.description = "raise an event on every movement and condition state change"});
  visitor.Field("SendStateUpdateEvents", SendStateUpdateEvents, {.description = "not read"});
  visitor.Field("groupID", groupID, {.description = "the group whose win or loss this character reacts to"});
}

// Gives each character type its display name and number. The table is static, so the returned span
// stays valid after the call.
std::span<const Platform::EnumEntry> EnumEntries(Character::CharacterTypes) {
  static constexpr std::array<Platform::EnumEntry, 2> entries{{{"Player", 0}, {"AI", 1}}};
  return entries;
}

}  // namespace Korvane::Engine
