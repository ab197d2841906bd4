#pragma once
// Character: turns a scene object into a player- or AI-driven character. It owns a movement and a
// condition state machine, finds its controller, health and contact damage on its own object,
// collects its abilities once (its own object, then AdditionalAbilityNodes and their descendants)
// and every frame lets each usable ability process itself, then refreshes the animation controller:
// "Grounded", "Won", "Lost" and each ability's own parameters. When its group wins or loses
// (CharacterGroupEvent) it stops, switches its states and switches its AI brain off.
//
// Hooks: OnCreate runs Initialization (an ability created earlier on the same object may already
// have run it: it runs once); OnEnable / OnDisable start and stop listening to CharacterGroupEvent;
// OnFrame runs EveryFrame. Scene files may list the components in any order. Objects built in code
// add the Character (and its animation controller) before its abilities: an ability binds to them
// when it is created. A controller or brain added later is found when first needed.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/events/CharacterGroupEvent.h"
#include "core/events/KVEventListener.h"
#include "core/state/KVStateMachine.h"
#include "engine/characters/CharacterStates.h"
#include "engine/health/CharacterLinks.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "tools/ai/AIBrain.h"
#include "tools/helpers/KVAnimatorExtensions.h"

namespace Platform {
class Animator;
}  // namespace Platform

namespace Korvane::Engine {

class CharacterAbility;
class Controller;
class DamageOnTouch;
class Health;

class Character : public Platform::Component,
                  public KVCharacterLink,
                  public Tools::KVEventListener<CharacterGroupEvent> {
 public:
  enum class CharacterTypes : std::int32_t { Player = 0, AI = 1 };
  using MovementStates = CharacterStates::MovementStates;
  using ConditionStates = CharacterStates::ConditionStates;
  using MovementStateMachine = Tools::KVStateMachine<MovementStates>;
  using ConditionStateMachine = Tools::KVStateMachine<ConditionStates>;

  // ---- Editor fields ------------------------------------------------------------------------
  /// Player characters read the input axes in their walking abilities; Health never takes a dead
  /// player out of play.
  CharacterTypes CharacterType = CharacterTypes::AI;
  /// Layers of this character's opponents (copied as target layers by its damagers).
  std::uint32_t OpponentLayerMask = 0;
  /// The preferred animation controller; else the one on this object.
  Platform::Ref<Platform::Animator> CharacterAnimator;
  /// Write a parameter only when it was registered as existing on the animation controller.
  bool PerformAnimatorSanityChecks = true;
  /// The visual model (Health flashes its first renderer).
  Platform::Ref<Platform::SceneObject> CharacterModel;
  /// Further objects whose abilities (on them and their descendants) belong to this character.
  std::vector<Platform::Ref<Platform::SceneObject>> AdditionalAbilityNodes;
  /// Both state machines raise KVStateChangeEvent when set.
  bool SendStateChangeEvents = true;
  bool SendStateUpdateEvents = true;  // configuration only
  /// The group whose win or loss this character reacts to.
  std::int32_t groupID = 0;

  // ---- State, made at initialization --------------------------------------------------------
  /// Carries the state enumerations; no data of its own.
  CharacterStates CharacterState;
  /// Start in Null and Normal; made once and never replaced, so abilities may keep pointers.
  std::unique_ptr<MovementStateMachine> MovementState;
  std::unique_ptr<ConditionStateMachine> ConditionState;
  /// The AI brain on this object, switched off when the group's result comes (may be empty).
  Platform::Ref<Tools::AIBrain> aiBrain;

  // ---- Operations ---------------------------------------------------------------------------
  /// True for an AI character.
  bool IsAi() const { return CharacterType == CharacterTypes::AI; }

  /// The group reaction: Won or Lost for this character's group stops it and switches its states.
  void OnKVEvent(CharacterGroupEvent e) override;
  /// Makes the state machines and finds controller, abilities, health, damage, animator and brain.
  virtual void Initialization();
  /// Collects the abilities unless they were collected already.
  virtual void CacheAbilitiesAtInit();
  /// Collects the abilities: this object's in component order, then (when AdditionalAbilityNodes has
  /// entries) those of each node and its descendants, depth first. Duplicates are kept.
  virtual void CacheAbilities();
  /// Picks the animation controller (CharacterAnimator, else this object's) and registers parameters.
  virtual void AssignAnimator();
  virtual void AssignGroup(std::int32_t newGroupID);
  /// HandleCharacterStatus, ProcessAbilities, UpdateAnimators.
  virtual void EveryFrame();
  /// Nothing here; for derived characters.
  virtual void HandleCharacterStatus();
  /// ProcessAbility of every enabled, initialised ability, in order.
  virtual void ProcessAbilities();
  /// Registers "Grounded", "Won" and "Lost" when the animation controller has them as booleans.
  virtual void InitializeAnimatorParameters();
  /// Writes "Grounded", "Won", "Lost", then each usable ability's parameters; nothing without an
  /// animation controller.
  virtual void UpdateAnimators();

  /// The first collected ability that is a T, or nullptr. Collects the abilities first if needed.
  template <class T>
  T* FindAbility();

  void OnDeath() {}
  void OnRevive() {}

  /// Runs Initialization now unless it has run (abilities created before their character call it).
  void EnsureInitialized();
  bool IsInitialized() const { return _initialized; }
  /// An ability created after the abilities were collected joins them (they are collected again).
  void NoteAbilityCreated(const CharacterAbility& ability);

  // ---- What the character found -------------------------------------------------------------
  /// The animation controller actually driven, or nullptr.
  Platform::Animator* GetAnimator() const { return _animator.Get(); }
  /// Hashes of the parameters that exist on the animation controller (the character's and its
  /// abilities'); the set writes are checked against.
  Tools::KVAnimatorExtensions::HashSet& GetAnimatorParameters() { return _animatorParameters; }
  /// The Controller on this object (looked for again while missing), or nullptr.
  Controller* GetController();
  Health* GetHealth() const;
  DamageOnTouch* GetDamageOnTouch() const;
  /// The collected abilities, in processing order (destroyed ones read as null).
  const std::vector<Platform::Ref<CharacterAbility>>& GetAbilities() const { return _characterAbilities; }

  // ---- KVCharacterLink (what Health and DamageOnTouch call) ---------------------------------
  Platform::Ref<Character> GetLinkedCharacter() override { return Platform::Ref<Character>(this); }
  Platform::SceneObject* GetCharacterModel() override { return CharacterModel.Get(); }
  Platform::Animator* GetCharacterAnimator() override { return CharacterAnimator.Get(); }
  bool IsPlayerCharacter() const override { return CharacterType == CharacterTypes::Player; }
  std::uint32_t GetOpponentLayerMask() const override { return OpponentLayerMask; }
  /// Condition Dead (Health's death sequence), then OnDeath on every collected ability.
  void SetConditionDead() override;
  void SetConditionNormal() override;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  // Finds the controller when it is still missing; else logs once that a step needing it is skipped.
  bool HasController();

  Platform::Ref<Platform::Animator> _animator;
  Tools::KVAnimatorExtensions::HashSet _animatorParameters;
  Platform::Ref<Health> _health;
  Platform::Ref<Controller> _controller;
  Platform::Ref<DamageOnTouch> _damageOnTouch;
  std::vector<Platform::Ref<CharacterAbility>> _characterAbilities;
  // Reused by CacheAbilities so re-collecting allocates only when the lists grow.
  std::vector<CharacterAbility*> _found;
  int _groundedAnimationParameter = 0;
  int _wonAnimationParameter = 0;
  int _lostAnimationParameter = 0;
  bool _abilitiesCachedOnce = false;
  bool _initialized = false;
  bool _missingControllerReported = false;
  bool _missingAnimatorReported = false;
};

std::span<const Platform::EnumEntry> EnumEntries(Character::CharacterTypes);

}  // namespace Korvane::Engine

#include "engine/characters/CharacterAbility.h"

namespace Korvane::Engine {

template <class T>
T* Character::FindAbility() {
  CacheAbilitiesAtInit();
  for (const Platform::Ref<CharacterAbility>& ability : _characterAbilities) {
    if (T* found = dynamic_cast<T*>(ability.Get())) return found;
  }
  return nullptr;
}

}  // namespace Korvane::Engine
