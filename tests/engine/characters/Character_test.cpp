// The character: its collected abilities and their order, the animator refresh, the group reaction,
// state change events, what Health does to it, and a character lacking parts.

#include <algorithm>
#include <string>
#include <vector>

#include "CharacterScene.h"
#include "core/state/KVStateChangeEvent.h"
#include "engine/EngineComponents.h"
#include "engine/characters/CharacterAirMovement.h"
#include "engine/health/DamageOnTouch.h"
#include "engine/health/Health.h"
#include "platform/PlatformComponents.h"
#include "platform/animation/Animator.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/log/Log.h"
#include "support/EventRecorder.h"
#include "tools/ToolsComponents.h"
#include "tools/ai/AIBrain.h"

namespace CharacterTests {
namespace {

using Korvane::Engine::CharacterAbility;
using Korvane::Engine::CharacterGroupEvent;
using Korvane::Engine::CharacterGroupEventTypes;
using Korvane::Engine::Health;

// Writes "<object>.<label>:process" and ":animate" into a shared journal.
class Recording : public CharacterAbility {
 public:
  // Both overrides write through this pointer without a null check, so it has to be set before the
  // first frame or ProcessAbilities call. The Ability helper sets it right after adding the
  // component.
  std::vector<std::string>* journal = nullptr;
  std::string label;
  void ProcessAbility() override { journal->push_back(GetName() + "." + label + ":process"); }
  void UpdateAnimator() override { journal->push_back(GetName() + "." + label + ":animate"); }
  // Clears the inherited flag by hand, so a test can have an ability that is enabled but not
  // initialised and see that the character passes it over.
  void Uninitialize() { _abilityInitialized = false; }
};

class CharacterTest : public CharacterScene {
 protected:
  // Recordings made here share the fixture's journal, so the order of its entries is the order of
  // calls across different objects, not just within one.
  Recording& Ability(SceneObject& o, const std::string& label) {
    auto& a = o.AddComponent<Recording>();
    a.journal = &journal;
    a.label = label;
    return a;
  }
  SceneObject& Child(SceneObject& parent, const std::string& name) {
    SceneObject& o = engine.CreateSceneObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    return o;
  }
  // An animated hero: an animation controller with the given boolean parameters, then the
  // character, its capsule, controller and walker.
  Character& AnimatedHero(std::initializer_list<const char*> bools, bool sanityChecks = true) {
    SceneObject& o = engine.CreateSceneObject("Animated");
    o.SetLayer(LayerManager::PlayerLayer);
    o.GetTransform().SetPosition({0, 1.05f, 0});
    // The parameters are in place before the Character is added, so whenever it looks them up it
    // finds the full set.
    auto& animator = o.AddComponent<Animator>();
    for (const char* name : bools) animator.AddParameter(name, AnimatorParameterType::Bool);
    // Added whatever the caller lists, which is why a test can expect "Speed" to be registered
    // without naming it.
    animator.AddParameter("Speed", AnimatorParameterType::Float);
    Character& c = o.AddComponent<Character>();
    c.PerformAnimatorSanityChecks = sanityChecks;
    c.CharacterType = Character::CharacterTypes::Player;
    o.AddComponent<CharacterMover>();
    o.AddComponent<KVCharacterController>();
    o.AddComponent<CharacterMovement>();
    return c;
  }
  std::vector<std::string> journal;
};

TEST_F(CharacterTest, AbilitiesComeFromTheObjectThenEachNodeAndItsDescendantsInOrder) {
  SceneObject& hero = engine.CreateSceneObject("Hero");
  Character& character = hero.AddComponent<Character>();
  Ability(hero, "a");
  Ability(hero, "b");
  SceneObject& arm = Child(hero, "Arm");
  Ability(arm, "weapon");  // below the character, but not listed as a node: not collected
  Frames(1);
  // There are no ":animate" entries because this hero has no Animator; with one, each processed
  // ability also refreshes its parameters.
  EXPECT_EQ(journal, (std::vector<std::string>{"Hero.a:process", "Hero.b:process"}));

  SceneObject& node = engine.CreateSceneObject("Node");
  Ability(node, "n");
  SceneObject& hand = Child(node, "Hand");
  Ability(hand, "h");
  Ability(Child(hand, "Finger"), "f");
  Ability(Child(node, "Foot"), "g");
  character.AdditionalAbilityNodes = {&node, &hand};  // the hand twice: duplicates stay
  // The frame above already collected "a" and "b", so this call has to rebuild the list from
  // scratch. If it appended, the two would show up twice in the journal.
  character.CacheAbilities();
  journal.clear();
  character.ProcessAbilities();
  // The object's own abilities come first, then each listed node depth first: Node gives n, then
  // Hand with its Finger (h, f), then Foot (g). Hand is also listed itself, so h and f follow once
  // more. A breadth-first walk would put g before f.
  EXPECT_EQ(journal, (std::vector<std::string>{"Hero.a:process", "Hero.b:process", "Node.n:process",
                                               "Hand.h:process", "Finger.f:process", "Foot.g:process",
                                               "Hand.h:process", "Finger.f:process"}));
  EXPECT_EQ(character.FindAbility<CharacterMovement>(), nullptr);
  // Several collected abilities have this type. The lookup returns the first one, on the hero
  // itself, rather than one from a node.
  EXPECT_EQ(character.FindAbility<Recording>(), hero.GetComponent<Recording>());
}

TEST_F(CharacterTest, OnlyEnabledInitialisedAbilitiesProcessAndRefreshTheirParameters) {
  SceneObject& hero = engine.CreateSceneObject("Hero");
  hero.AddComponent<Animator>();
  hero.AddComponent<Character>();
  Ability(hero, "on");
  Ability(hero, "off").SetEnabled(false);
  Ability(hero, "new").Uninitialize();
  Frames(1);
  // Both passes use the same filter: the disabled and the uninitialised ability leave neither a
  // ":process" nor an ":animate" entry. For the remaining one, processing comes before the
  // animator refresh.
  EXPECT_EQ(journal, (std::vector<std::string>{"Hero.on:process", "Hero.on:animate"}));
}

TEST_F(CharacterTest, AnAbilityAddedLaterJoinsTheCharacter) {
  Character& hero = MakeCharacter(Kind::Capsule, {0, 1.05f, 0});
  // MakeCharacter has already built the whole character by now. The test never calls
  // CacheAbilities, so the new ability must reach the character's list without outside help.
  Recording& late = Ability(hero.GetSceneObject(), "late");
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Hero.late:process"}));
  EXPECT_EQ(late.GetCharacter(), &hero);
}

TEST_F(CharacterTest, AnimatorGetsGroundedWonLostAndTheWalkersParametersThatExist) {
  // "Won" is left out of the list while "Lost" is in it, so the checks below can compare an
  // existing result parameter with an absent one.
  Character& hero = AnimatedHero({"Grounded", "Lost", "Walking", "Idle"});
  Animator& animator = *hero.GetAnimator();
  ASSERT_TRUE(Land(hero));
  // Land returns within the frame that first reports ground. One more frame makes the animator
  // show values from a frame that began grounded.
  Frames(1);
  EXPECT_TRUE(animator.GetBool("Grounded"));
  EXPECT_TRUE(animator.GetBool("Idle"));
  EXPECT_FALSE(animator.GetBool("Walking"));
  // The registered parameters are keyed by the hash of their name, not by the name, so lookups
  // have to go through StringToHash.
  const auto& registered = hero.GetAnimatorParameters();
  EXPECT_EQ(registered.count(Animator::StringToHash("Won")), 0u) << "the controller has no Won";
  EXPECT_EQ(registered.count(Animator::StringToHash("Speed")), 1u);

  // The capture starts after landing, so the warning count at the end covers just the walking and
  // group event frames.
  LogCapture log;
  input.QueueKey(Key::RightArrow, true);
  Frames(2);
  EXPECT_TRUE(animator.GetBool("Walking"));
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.0f);
  // The hero was never assigned a group, yet it answers to group 0: that is the group a new
  // character belongs to.
  CharacterGroupEvent::Trigger(CharacterGroupEventTypes::Lost, 0);
  Frames(1);
  EXPECT_TRUE(animator.GetBool("Lost"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "the missing Won is never written";
}

TEST_F(CharacterTest, WithoutSanityChecksEveryParameterIsWritten) {
  Character& hero = AnimatedHero({"Grounded"}, false);
  LogCapture log;
  Frames(1);
  // The warning identifies the parameter by its hash, so the search is for the hash's decimal
  // digits and not for the word "Won".
  EXPECT_TRUE(log.Contains(LogLevel::Warning, std::to_string(Animator::StringToHash("Won"))))
      << "the controller reports the unknown parameter";
  (void)hero;
}

TEST_F(CharacterTest, GroupLostStopsTheCharacterSwitchesItsStatesAndItsBrainOff) {
  Character& hero = MakeCharacter(Kind::Capsule, {0, 1.05f, 0}, Character::CharacterTypes::AI);
  auto& brain = hero.GetSceneObject().AddComponent<Korvane::Tools::AIBrain>();
  // The two characters walk along x in lanes 5 units apart. With a radius of 0.5 each they cannot
  // touch, so neither one's speed or state is disturbed by the other.
  Character& other = MakeCharacter(Kind::Capsule, {0, 1.05f, 5}, Character::CharacterTypes::AI, "Other");
  other.AssignGroup(2);
  ASSERT_TRUE(Land(hero));
  Walker(hero).SetAiMovementInput({1, 0, 0});
  Walker(other).SetAiMovementInput({1, 0, 0});
  Frames(3);
  ASSERT_EQ(Movement(hero), MovementStates::Walking);

  // Recording starts once both are walking, so the single event expected below can come from
  // nothing but the group reaction. The recorder listens to condition changes; the movement
  // state's change to Null is a different event type and is not counted.
  TestSupport::EventRecorder<Korvane::Tools::KVStateChangeEvent<ConditionStates>> conditions;
  CharacterGroupEvent::Trigger(CharacterGroupEventTypes::Lost, 0);
  // No frame runs between the trigger and these checks: the velocity, both states and the brain
  // must have changed by the time Trigger returns.
  EXPECT_EQ(hero.GetController()->Velocity(), Vector3(0, 0, 0));
  EXPECT_EQ(Movement(hero), MovementStates::Null);
  EXPECT_EQ(hero.ConditionState->CurrentState(), ConditionStates::Lost);
  EXPECT_FALSE(brain.IsEnabled());
  ASSERT_EQ(conditions.events.size(), 1u);
  EXPECT_EQ(conditions.events[0].NewState, ConditionStates::Lost);
  EXPECT_EQ(conditions.events[0].Target.Get(), &hero.GetSceneObject());

  EXPECT_EQ(Movement(other), MovementStates::Walking) << "another group's result changes nothing";
  EXPECT_EQ(other.ConditionState->CurrentState(), ConditionStates::Normal);
  EXPECT_NE(other.GetController()->Velocity().x, 0.0f);

  CharacterGroupEvent::Trigger(CharacterGroupEventTypes::Won, 2);
  EXPECT_EQ(other.ConditionState->CurrentState(), ConditionStates::Won);
  EXPECT_EQ(Movement(other), MovementStates::Null);
}

TEST_F(CharacterTest, MovementChangesAreAnnouncedWithTheCharactersObject) {
  // The recorder exists before the character does, otherwise the first change, from Null to Idle,
  // could be missed.
  TestSupport::EventRecorder<Korvane::Tools::KVStateChangeEvent<MovementStates>> moves;
  Character& loud = MakeCharacter(Kind::Capsule, {0, 1.05f, 0}, Character::CharacterTypes::AI, "Loud");
  ASSERT_TRUE(Land(loud));
  Walker(loud).SetAiMovementInput({1, 0, 0});
  Frames(1);
  std::vector<std::pair<MovementStates, MovementStates>> seen;
  for (const auto& e : moves.events) {
    EXPECT_EQ(e.Target.Get(), &loud.GetSceneObject());
    seen.emplace_back(e.PreviousState, e.NewState);
  }
  // Landing takes several frames, yet there is one entry for each real change: staying in the same
  // state is not announced again.
  EXPECT_EQ(seen, (std::vector<std::pair<MovementStates, MovementStates>>{
                      {MovementStates::Null, MovementStates::Idle},
                      {MovementStates::Idle, MovementStates::Walking}}));
}

TEST_F(CharacterTest, SceneFileCharacterWalksWhateverItsComponentOrder) {
  // The scene text names components by type, and the loader resolves these names through the
  // registry, so the three sets must be registered before loading.
  RegisterPlatformComponents(Platform::GetRegistry(engine));
  Korvane::Tools::RegisterToolsComponents(Platform::GetRegistry(engine));
  Korvane::Engine::RegisterEngineComponents(Platform::GetRegistry(engine));
  LoadErrors errors;
  // The components are listed in the reverse of MakeCharacter's order: the walker comes first and
  // the Character it belongs to last. Anything that looked up its partners just once, while being
  // added, would find them absent.
  Scene* scene = SceneLoader::LoadFromText(engine, R"({"name": "kit", "objects": [
    {"name": "Walker", "layer": 9, "position": [0, 1.05, 3], "components": [
      {"type": "CharacterMovement", "WalkSpeed": 4, "BlockingConditionStates": ["Frozen"]},
      {"type": "KVCharacterController", "GravityOnGroundMultiplier": 0.2},
      {"type": "CharacterMover"},
      {"type": "Character", "CharacterType": "AI", "groupID": 3}
    ]}]})",
                                           "kit-test", SceneLoadMode::Additive, &errors);
  ASSERT_NE(scene, nullptr) << errors.Joined();
  Character* walker = engine.FindSceneObject("Walker")->GetComponent<Character>();
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(walker->groupID, 3);
  ASSERT_NE(walker->FindAbility<CharacterMovement>(), nullptr);
  EXPECT_EQ(walker->FindAbility<CharacterMovement>()->BlockingConditionStates,
            std::vector<ConditionStates>{ConditionStates::Frozen});
  ASSERT_TRUE(Land(*walker));
  walker->FindAbility<CharacterMovement>()->SetAiMovementInput({1, 0, 0});
  // 50 frames of 0.02 seconds make one second, so a WalkSpeed of 4 carries the walker from x = 0
  // to about 4. The tolerance leaves room for getting up to speed.
  Frames(50);
  EXPECT_EQ(Movement(*walker), MovementStates::Walking);
  EXPECT_NEAR(Position(*walker).x, 4.0f, 0.2f);
}

TEST_F(CharacterTest, AbilitiesOfNodesReachTheCharacterPlacedInactiveAndNodesOutsideItsTree) {
  RegisterPlatformComponents(Platform::GetRegistry(engine));
  Korvane::Tools::RegisterToolsComponents(Platform::GetRegistry(engine));
  Korvane::Engine::RegisterEngineComponents(Platform::GetRegistry(engine));
  // The walker waits inactive; its legs (a node of its own tree) and its second walking ability
  // (a node outside it) are collected all the same, and the outside one walks the walker.
  LoadErrors errors;
  Scene* scene = SceneLoader::LoadFromText(engine, R"({"name": "kit", "objects": [
    {"name": "Walker", "active": false, "layer": 9, "position": [0, 1.05, 3], "components": [
      {"type": "Character", "CharacterType": "AI", "AdditionalAbilityNodes": ["Walker/Legs", "Remote"]},
      {"type": "CharacterMover"},
      {"type": "KVCharacterController"}
    ], "children": [
      {"name": "Legs", "components": [{"type": "CharacterAirMovement"}]}
    ]},
    {"name": "Remote", "components": [{"type": "CharacterMovement", "WalkSpeed": 4}]}
  ]})",
                                           "kit-test", SceneLoadMode::Additive, &errors);
  ASSERT_NE(scene, nullptr) << errors.Joined();
  SceneObject& object = *engine.FindSceneObject("Remote");
  auto* remote = object.GetComponent<CharacterMovement>();
  std::vector<SceneObject*> roots;
  scene->GetRootObjects(roots);
  // The inactive walker is reached through the scene's roots. It is the first root in the text,
  // and the name check below guards that assumption.
  SceneObject* walkerObject = roots.front();
  ASSERT_EQ(walkerObject->GetName(), "Walker");
  Character& walker = *walkerObject->GetComponent<Character>();
  // These checks run before SetActive, so they show that collecting abilities and binding them to
  // their character does not wait for activation.
  EXPECT_NE(walker.FindAbility<Korvane::Engine::CharacterAirMovement>(), nullptr);
  ASSERT_EQ(walker.FindAbility<CharacterMovement>(), remote);
  EXPECT_EQ(remote->GetCharacter(), &walker);

  walkerObject->SetActive(true);
  ASSERT_TRUE(Land(walker));
  remote->SetAiMovementInput({1, 0, 0});
  // One second at speed 4 again. The ability sits on Remote, but the position checked is the
  // walker's: an ability moves its character, not the object it is attached to.
  Frames(50);
  EXPECT_EQ(Movement(walker), MovementStates::Walking);
  EXPECT_NEAR(Position(walker).x, 4.0f, 0.2f);
}

TEST_F(CharacterTest, HealthKillsAPlayerWithoutTakingItOutOfPlayAndReviveRestoresNormal) {
  struct Case {
    Character::CharacterTypes type;
    bool stillActive;
  } cases[] = {{Character::CharacterTypes::Player, true}, {Character::CharacterTypes::AI, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Character& hero = MakeCharacter(Kind::Capsule, {0, 1.05f, 0}, c.type);
    // Set before the sword gets its owner below, because the sword's target mask is expected to
    // equal this one.
    hero.OpponentLayerMask = LayerManager::EnemiesLayerMask;
    Health& health = hero.GetSceneObject().AddComponent<Health>();
    ASSERT_TRUE(Land(hero));

    // Damage equal to the whole current health is enough to kill; nothing beyond it is needed.
    health.Damage(health.CurrentHealth, {}, 0, 0, {});
    EXPECT_EQ(hero.ConditionState->CurrentState(), ConditionStates::Dead);
    EXPECT_EQ(hero.GetSceneObject().IsActiveSelf(), c.stillActive);
    auto* mover = hero.GetSceneObject().GetComponent<CharacterMover>();
    EXPECT_FALSE(mover->DetectsCollisions());
    if (c.stillActive) {
      // Collisions are off here, so the floor no longer holds the capsule up. In these 20 frames
      // (0.4 seconds) free fall would take it about 0.8 units down, far outside the tolerance.
      Frames(20);
      EXPECT_NEAR(Position(hero).y, 1.0f, 0.05f) << "a dead player stays where it fell";
      health.Revive();
      EXPECT_EQ(hero.ConditionState->CurrentState(), ConditionStates::Normal);
      EXPECT_TRUE(mover->DetectsCollisions());
      EXPECT_TRUE(mover->IsEnabled());
    }

    SceneObject& sword = engine.CreateSceneObject("Sword");
    auto& damage = sword.AddComponent<Korvane::Engine::DamageOnTouch>();
    damage.SetOwner(hero.GetSceneObject());
    // The mask comes from the owner's character. This also holds in the AI case, where the owner
    // is dead and its object inactive by now.
    EXPECT_EQ(damage.TargetLayerMask, static_cast<std::uint32_t>(LayerManager::EnemiesLayerMask));
    // Both cases share one scene and one starting position. The old hero is removed and a frame is
    // run, so the next hero does not start inside it.
    engine.Destroy(hero.GetSceneObject());
    engine.Destroy(sword);
    Frames(1);
  }
}

TEST_F(CharacterTest, WithoutAControllerTheCharacterLogsOnceAndCarriesOn) {
  LogCapture log;
  SceneObject& o = engine.CreateSceneObject("Ghost");
  Character& ghost = o.AddComponent<Character>();
  ghost.CharacterType = Character::CharacterTypes::Player;
  o.AddComponent<CharacterMovement>();
  o.AddComponent<Animator>().AddParameter("Grounded", AnimatorParameterType::Bool);
  // The Animator was added after the Character, so the character is told to look for it again.
  ghost.AssignAnimator();
  input.QueueKey(Key::RightArrow, true);
  // Ten frames with a key held give the character and its walker repeated occasions to miss the
  // controller, so a warning per frame would show clearly in the count.
  Frames(10);
  CharacterGroupEvent::Trigger(CharacterGroupEventTypes::Won, 0);
  EXPECT_EQ(ghost.ConditionState->CurrentState(), ConditionStates::Won);
  EXPECT_EQ(Movement(ghost), MovementStates::Null);
  std::size_t mentions = 0;
  // Counts warnings that contain the object's name. Each comparison adds 0 or 1, so unrelated log
  // entries do not matter.
  for (const auto& e : log.Entries())
    mentions += e.level == LogLevel::Warning && e.message.find("Ghost") != std::string::npos;
  EXPECT_EQ(mentions, 2u) << "once for the character, once for its walker";
}

}  // namespace
}  // namespace CharacterTests
