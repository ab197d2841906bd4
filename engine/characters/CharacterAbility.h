#pragma once
// CharacterAbility: the base of a character's behaviours. It finds the character and controller on
// its object or nearest ancestor (or is given them by the character whose additional node it is
// on), decides whether it may act now (AbilityPermitted and the blocking
// movement and condition states) and registers its animation parameters in the character's set.
// The character calls ProcessAbility and then UpdateAnimator every frame, each only while the
// ability is enabled and initialised.
//
// Hooks: OnCreate runs Initialization. Derived classes call the base hook first.

#include <string_view>
#include <vector>

#include "core/state/KVStateMachine.h"
#include "engine/characters/CharacterStates.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "tools/helpers/KVAnimatorExtensions.h"

namespace Platform {
class Animator;
}  // namespace Platform

namespace Korvane::Engine {

class Character;
class Controller;

class CharacterAbility : public Platform::Component {
 public:
  using MovementStates = CharacterStates::MovementStates;
  using ConditionStates = CharacterStates::ConditionStates;

  // ---- Editor fields ------------------------------------------------------------------------
  /// Master switch of the ability.
  bool AbilityPermitted = true;
  /// Movement states in which the ability may not act.
  std::vector<MovementStates> BlockingMovementStates;
  /// Condition states in which the ability may not act.
  std::vector<ConditionStates> BlockingConditionStates;
  float CastTime = 0.0f;  // configuration only

  // ---- Operations ---------------------------------------------------------------------------
  /// AbilityPermitted, unless the character is in one of the blocking states right now.
  virtual bool AbilityAuthorized() const;
  /// True once Initialization has run.
  bool AbilityInitialized() const { return _abilityInitialized; }

  /// Finds the character and controller (own object or nearest ancestor), binds the animator.
  virtual void Initialization();
  /// Makes `character` this ability's character (and its controller this ability's, when none is
  /// above the ability): how a character takes in the abilities of a node outside its own tree.
  void AssignCharacter(Character& character);
  /// Takes the character's animation controller and registers this ability's parameters on it.
  virtual void BindAnimator();
  /// Nothing here; abilities register their parameters with RegisterAnimatorParameter.
  virtual void InitializeAnimatorParameters();
  /// hash = the parameter's name hash; it joins the character's set only when the animation
  /// controller has a parameter of that name and kind.
  virtual void RegisterAnimatorParameter(std::string_view parameterName, Platform::AnimatorParameterType type,
                                         int& hash);
  /// Reads what drives the ability (nothing here).
  virtual void HandleInput();
  /// The per-frame work, called by the character: HandleInput here.
  virtual void ProcessAbility();
  /// Writes this ability's animation parameters (nothing here).
  virtual void UpdateAnimator();
  virtual void OnRespawn();
  virtual void OnDeath();
  virtual void OnHit();

  /// The character found at initialization (nullptr when none or gone).
  Character* GetCharacter() const { return _character.Get(); }
  /// The controller (looked for again while missing), or nullptr.
  Controller* GetController();

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;

  /// The character's state machines (nullptr without a character).
  Tools::KVStateMachine<MovementStates>* MovementState() const;
  Tools::KVStateMachine<ConditionStates>* ConditionState() const;
  /// The character's parameter set; the ability's own empty set without a character.
  Tools::KVAnimatorExtensions::HashSet& AnimatorParameters() const;
  /// The character's PerformAnimatorSanityChecks (true without a character).
  bool PerformAnimatorSanityChecks() const;
  /// True with a controller; otherwise logs once, naming the object, that the ability skips.
  bool HasController();

  bool _abilityInitialized = false;
  Platform::Ref<Character> _character;
  Platform::Ref<Controller> _controller;
  Platform::Ref<Platform::Animator> _animator;

 private:
  mutable Tools::KVAnimatorExtensions::HashSet _ownParameters;
  bool _missingControllerReported = false;
};

}  // namespace Korvane::Engine
