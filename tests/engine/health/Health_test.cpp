/*
 * Exercises a health component through its whole life: taking hits, being invincible, dying,
 * healing, reviving, and being loaded from scene text. The usual course of a test is to build an
 * object, set its fields, run one frame so the component starts, and then deal damage. Results are
 * read in three places: the delegates that a watch writes into a journal, the damage events that a
 * recorder or listener receives, and the fields of the component. Waits are counted in frames of
 * 0.1 s game time, so the number of frames run before a check decides which side of a timer it
 * falls on.
 */
#include "engine/health/Health.h"

#include <gtest/gtest.h>

#include <functional>

#include "HealthFixture.h"
#include "core/events/EventRegister.h"
#include "engine/EngineComponents.h"
#include "engine/health/DamageOnTouch.h"
#include "platform/animation/Animator.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxShape.h"

namespace HealthTests {
namespace {

using Korvane::Engine::Health;
using Korvane::Engine::KVDamageTakenEvent;

TEST_F(HealthTest, OverkillAbsorbsOnlyTheRemainingHitPointsAndKillsOnce) {
  Health& health = MakeBlock();
  health.InitialHealth = 3;
  engine.RunFrame();  // OnStart: hit points = InitialHealth
  HealthWatch watch(health);
  TestSupport::EventRecorder<KVDamageTakenEvent> events;
  Platform::Ref<Platform::SceneObject> instigator = engine.CreateSceneObject("ball");

  health.Damage(7, instigator, 0.0f, 0.0f, {0.0f, 1.0f, 0.0f});

  // The hit delegate reports what was absorbed, here 3 of the 7 points, because only 3 were left.
  // LastDamage and the event's DamageCaused keep the full 7, so the two figures differ whenever a
  // hit is larger than the remaining health.
  EXPECT_EQ(watch.hits, std::vector<float>{3.0f});
  EXPECT_EQ(health.CurrentHealth, 0);
  EXPECT_EQ(health.LastDamage, 7);
  ASSERT_EQ(events.events.size(), 1u);
  const KVDamageTakenEvent& e = events.events[0];
  EXPECT_EQ(e.CurrentHealth, 0.0f);
  EXPECT_EQ(e.DamageCaused, 7.0f);
  EXPECT_EQ(e.PreviousHealth, 3.0f);
  EXPECT_EQ(e.MaxHealth, 10.0f);
  EXPECT_EQ(e.AffectedGameObject.Get(), &health.GetSceneObject());
  EXPECT_EQ(e.Instigator, instigator);
  EXPECT_TRUE(e.AffectedCharacter.IsEmpty());
  EXPECT_EQ(watch.Count("death"), 1);
  EXPECT_FALSE(health.GetSceneObject().IsActiveSelf());  // DestroyOnDeath, no delay
  EXPECT_FALSE(health.GetSceneObject().IsDestroyed());   // out of play, not destroyed
}

// What each stage of a killing hit sees: the hit delegate the unclamped hit points before any
// invincibility or flash, the damage event the clamped ones with invincibility on and no flash yet,
// the death delegate the flash already showing.
TEST_F(HealthTest, AKillingHitRunsItsStagesInOrder) {
  Health& health = MakeBlock();
  health.InitialHealth = 3;
  engine.RunFrame();
  // A snapshot of the component at the moment one callback runs. The final state alone could not
  // show the order of the stages, since later ones overwrite what earlier ones saw.
  struct Seen {
    std::string stage;
    int currentHealth;
    bool invulnerable;
    Platform::Color color;
  };
  std::vector<Seen> seen;
  auto look = [&](const char* stage) {
    seen.push_back({stage, health.CurrentHealth, health.TemporaryInvulnerable, ColorOf(health)});
  };
  struct Listener : Korvane::Tools::KVEventListener<KVDamageTakenEvent> {
    std::function<void()> onEvent;
    void OnKVEvent(KVDamageTakenEvent) override { onEvent(); }
  } listener;
  listener.onEvent = [&] { look("event"); };
  Korvane::Tools::EventRegister::KVEventStartListening<KVDamageTakenEvent>(&listener);
  health.OnHit.Add([&](float, float) { look("hit"); });
  health.OnDeath.Add([&] { look("death"); });

  Hit(health, 7, 0.5f);
  // The listener is a local whose address was given to the register, so it has to be taken out
  // before it goes out of scope. This happens ahead of the assertion below, because a failing
  // ASSERT returns from the test at once and would skip it.
  Korvane::Tools::EventRegister::KVEventStopListening<KVDamageTakenEvent>(&listener);

  ASSERT_EQ(seen.size(), 3u);
  // The first row shows the raw subtraction, 3 - 7 = -4. By the time of the event the value has
  // been raised to 0 and invincibility is on, and only the death row has the flash colour.
  const struct {
    const char* stage;
    int currentHealth;
    bool invulnerable;
    Platform::Color color;
  } expected[] = {
      {"hit", -4, false, kBlockColor},
      {"event", 0, true, kBlockColor},
      {"death", 0, true, health.FlickerColor},
  };
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(expected[i].stage);
    EXPECT_EQ(seen[i].stage, expected[i].stage);
    EXPECT_EQ(seen[i].currentHealth, expected[i].currentHealth);
    EXPECT_EQ(seen[i].invulnerable, expected[i].invulnerable);
    EXPECT_EQ(seen[i].color, expected[i].color);
  }
}

TEST_F(HealthTest, NoDamageOnlyCallsOnHitZero) {
  Health& health = MakeBlock();
  engine.RunFrame();
  HealthWatch watch(health);
  TestSupport::EventRecorder<KVDamageTakenEvent> events;
  // The second value shows that negative damage is not a heal: health stays at 10 and does not
  // become 14. The invincibility time passed along has no effect either, since a hit without
  // damage ends before that stage.
  for (int damage : {0, -4}) Hit(health, damage, 1.0f);
  EXPECT_EQ(watch.journal, (std::vector<std::string>{"zero", "zero"}));
  EXPECT_TRUE(events.events.empty());
  EXPECT_EQ(health.LastDamage, 0);
  EXPECT_EQ(health.CurrentHealth, 10);
  EXPECT_FALSE(health.TemporaryInvulnerable);
  EXPECT_EQ(ColorOf(health), kBlockColor);  // no flash
}

TEST_F(HealthTest, InvincibilityRefusesHitsForItsGameTime) {
  Health& health = MakeBlock();
  engine.RunFrame();
  HealthWatch watch(health);
  Hit(health, 1, 0.5f);
  EXPECT_TRUE(health.TemporaryInvulnerable);
  EXPECT_EQ(watch.lastInvincibility, 0.5f);
  engine.RunFrames(4);  // 0.4 s
  // Refused, because 0.4 s of the 0.5 s have passed: the zero delegate fires and health stays at
  // the 9 left by the first hit. Two more frames bring the wait to 0.6 s.
  Hit(health, 1);
  EXPECT_EQ(watch.Count("zero"), 1);
  EXPECT_EQ(health.CurrentHealth, 9);
  engine.RunFrames(2);  // past 0.5 s
  Hit(health, 1);       // no invincibility this time
  // Lands in the same frame as the hit before it, which is possible only because that one started
  // no invincibility: 9 - 1 - 1 = 7.
  Hit(health, 1);
  EXPECT_EQ(health.CurrentHealth, 7);
  EXPECT_EQ(watch.Count("zero"), 1);
}

TEST_F(HealthTest, InvincibilityWaitsInGameTime) {
  Health& health = MakeBlock();
  engine.RunFrame();
  Hit(health, 1, 0.5f);
  Platform::Time::SetTimeScale(0.0f);
  // Twenty frames would be 2 s at normal speed, four times the 0.5 s wait, but at time scale 0 no
  // game time passes and the routine does not advance.
  engine.RunFrames(20);
  EXPECT_TRUE(health.TemporaryInvulnerable);
  Platform::Time::SetTimeScale(1.0f);
  // With the scale back at 1, six frames add 0.6 s, enough to finish the wait from its start.
  engine.RunFrames(6);
  EXPECT_FALSE(health.TemporaryInvulnerable);
}

TEST_F(HealthTest, DeadObjectRefusesThenLogsHitsAndDiesOncePerLife) {
  Health& health = MakeBlock();
  health.InitialHealth = 2;
  health.DestroyOnDeath = false;  // stays active, so the killing hit's invincibility routine runs on
  engine.RunFrame();
  HealthWatch watch(health);
  Hit(health, 5, 0.3f);
  EXPECT_EQ(watch.Count("death"), 1);
  // Invincibility from the killing hit is still running, so this one is turned away by that check
  // and not by the one for dead objects.
  Hit(health, 1);
  EXPECT_EQ(watch.Count("zero"), 1);
  engine.RunFrames(4);
  EXPECT_FALSE(health.TemporaryInvulnerable);
  // The capture starts after the 0.3 s invincibility has run out (four frames are 0.4 s). The next
  // hit therefore gets past the invincibility check and reaches the one for an object already
  // dead, which writes the log line and reports neither a hit nor a death.
  Platform::LogCapture log;
  Hit(health, 1);
  EXPECT_TRUE(log.Contains(Platform::LogLevel::Information, "already below zero"));
  EXPECT_EQ(watch.Count("death"), 1);
  EXPECT_EQ(watch.Count("hit"), 1);
}

// With InitialHealth at 0, zero health does not count as already dead, so a hit goes through all
// stages: it absorbs 0 points, sends the event and runs the death. Once the 0.2 s invincibility is
// over, another hit does the same again.
TEST_F(HealthTest, ZeroInitialHealthAcceptsHitsAtZeroAndDiesAgain) {
  Health& health = MakeBlock();
  health.InitialHealth = 0;
  health.DestroyOnDeath = false;
  engine.RunFrame();
  HealthWatch watch(health);
  TestSupport::EventRecorder<KVDamageTakenEvent> events;
  Hit(health, 3, 0.2f);
  EXPECT_EQ(watch.hits, std::vector<float>{0.0f});
  EXPECT_EQ(events.events.size(), 1u);
  EXPECT_EQ(watch.Count("death"), 1);
  Hit(health, 3);  // still invulnerable from the killing hit
  EXPECT_EQ(watch.Count("death"), 1);
  engine.RunFrames(3);
  Hit(health, 3);
  EXPECT_EQ(watch.Count("death"), 2);
}

TEST_F(HealthTest, OnHitSubscriberCanSaveTheObject) {
  Health& health = MakeBlock();
  health.InitialHealth = 2;
  engine.RunFrame();
  HealthWatch watch(health);
  // The handler runs after the subtraction, 2 - 5 = -3, and before the check for death. Writing 4
  // there replaces the negative value, so the event carries 4 and the death stage is not entered.
  health.OnHit.Add([&](float, float) { health.CurrentHealth = 4; });
  TestSupport::EventRecorder<KVDamageTakenEvent> events;
  Hit(health, 5);
  EXPECT_EQ(health.CurrentHealth, 4);
  EXPECT_EQ(watch.Count("death"), 0);
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].CurrentHealth, 4.0f);
  EXPECT_TRUE(health.GetSceneObject().IsActiveSelf());
}

TEST_F(HealthTest, HealingAndSettingAreCappedAboveOnly) {
  Health& health = MakeBlock();
  engine.RunFrame();
  // All cases run in turn on one object, so each one that depends on a starting value sets it
  // first. The limits traced here: 8 + 5 = 13 is cut to the maximum of 10, 2 + 5 = 7 is kept, and
  // setting -3 stays -3 because there is no lower cap at zero.
  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing; one that captured a
    // variable would not convert.
    void (*apply)(Health&);
    int expected;
  } cases[] = {
      {[](Health& h) { h.CurrentHealth = 8, h.GetHealth(5, {}); }, 10},
      {[](Health& h) { h.CurrentHealth = 2, h.GetHealth(5, {}); }, 7},
      // A negative amount near the lower limit stops there instead of wrapping to a huge heal.
      {[](Health& h) { h.CurrentHealth = INT32_MIN + 3, h.GetHealth(-5, {}); }, INT32_MIN},
      {[](Health& h) { h.SetHealth(25, {}); }, 10},
      {[](Health& h) { h.SetHealth(-3, {}); }, -3},
      {[](Health& h) { h.CurrentHealth = 1, h.ResetHealthToMaxHealth(); }, 10},
  };
  for (const Case& c : cases) {
    c.apply(health);
    EXPECT_EQ(health.CurrentHealth, c.expected);
  }
}

TEST_F(HealthTest, DelayedLeavingOfPlayIsCancelledByDisabling) {
  // Both passes run 22 frames after the killing hit, 2.2 s against a delay of 2 s. Without
  // interference the object has left play by then; with the component disabled at 1 s the pending
  // departure is dropped.
  for (bool disableAfterOneSecond : {false, true}) {
    Health& health = MakeBlock();
    health.InitialHealth = 1;
    health.DelayBeforeDestruction = 2.0f;
    engine.RunFrame();
    Hit(health, 1);
    EXPECT_TRUE(health.GetSceneObject().IsActiveSelf());
    engine.RunFrames(10);
    // Only the component is disabled here, not its object, so the object's active state still
    // tells whether the delayed departure ran.
    if (disableAfterOneSecond) health.SetEnabled(false);
    engine.RunFrames(12);
    EXPECT_EQ(health.GetSceneObject().IsActiveSelf(), disableAfterOneSecond);
  }
}

TEST_F(HealthTest, ReviveBeforeTheDestructionDelayKeepsTheObjectInPlay) {
  Health& health = MakeBlock();
  health.InitialHealth = 1;
  health.DelayBeforeDestruction = 2.0f;
  engine.RunFrame();
  Hit(health, 1);
  engine.RunFrames(10);
  health.Revive();
  // Together with the ten frames before the revive this makes 2.5 s since the death, so a
  // departure left pending from the first death would have taken effect.
  engine.RunFrames(15);  // past the end of the delay
  EXPECT_TRUE(health.GetSceneObject().IsActiveSelf());
  EXPECT_EQ(health.CurrentHealth, 1);

  Hit(health, 1);  // a second death schedules its own delay
  // Counted from the second hit, 2.1 s against the delay of 2 s. The revive must cancel the old
  // delay without preventing a new one.
  engine.RunFrames(21);
  EXPECT_FALSE(health.GetSceneObject().IsActiveSelf());
}

// A hit dealt from inside an OnHit handler: each hit is reported, the death runs once.
TEST_F(HealthTest, HitFromInsideTheHitDelegateRunsTheDeathOnce) {
  // With a first hit of 1, health goes 3, 2, and the inner hit takes it to 0, so both hits send an
  // event and the outer one then finds the death already done. With a first hit of 3, health is at
  // 0 when the handler runs, so the inner hit is refused and a single event remains.
  for (int firstHit : {1, 3}) {  // the inner hit kills / the outer one already did
    Health& health = MakeBlock();
    health.InitialHealth = 3;
    engine.RunFrame();
    HealthWatch watch(health);
    TestSupport::EventRecorder<KVDamageTakenEvent> events;
    bool nested = false;
    health.OnHit.Add([&](float, float) {
      // The inner hit fires this same delegate again, so without the flag the handler would call
      // itself once more. The flag is declared inside the loop and starts false on each pass.
      if (nested) return;
      nested = true;
      Hit(health, 2);
    });
    Hit(health, firstHit);
    EXPECT_EQ(watch.Count("death"), 1) << "first hit " << firstHit;
    EXPECT_EQ(health.CurrentHealth, 0);
    EXPECT_EQ(events.events.size(), firstHit == 1 ? 2u : 1u) << "an inner hit on a dead object is refused";
  }
}

TEST_F(HealthTest, DeadPlayerStaysInPlayButDeadAICharacterLeaves) {
  for (bool player : {true, false}) {
    Platform::SceneObject& object = engine.CreateSceneObject(player ? "player" : "enemy");
    auto& character = object.AddComponent<FakeCharacter>();
    character.player = player;
    Health& health = object.AddComponent<Health>();
    engine.RunFrame();
    // More than enough to kill either object. Both characters get the Dead condition, but only the
    // one that is not a player is deactivated.
    Hit(health, 100);
    EXPECT_EQ(character.condition, "Dead");
    EXPECT_EQ(object.IsActiveSelf(), player);
  }
}

TEST_F(HealthTest, DeathSwitchesCollisionsOffThroughTheControllerAndReviveRestoresThem) {
  Platform::SceneObject& object = engine.CreateSceneObject("hero");
  object.GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
  auto& shape = object.AddComponent<Platform::BoxShape>();
  auto& controller = object.AddComponent<FakeController>();
  auto& character = object.AddComponent<FakeCharacter>();
  character.player = true;
  Health& health = object.AddComponent<Health>();
  // The location to return to is the one held when the component starts, so the position above is
  // set before the first frame.
  health.RespawnAtInitialLocation = true;
  engine.RunFrame();
  HealthWatch watch(health);
  // The death delegate runs before collisions go off and before the condition changes; the revive
  // delegate after everything is back.
  bool collisionsAtDeath = false, collisionsAtRevive = false;
  std::string conditionAtDeath, conditionAtRevive;
  int healthAtRevive = 0;
  health.OnDeath.Add(
      [&] { collisionsAtDeath = controller.collisions, conditionAtDeath = character.condition; });
  health.OnRevive.Add([&] {
    collisionsAtRevive = controller.collisions, conditionAtRevive = character.condition;
    healthAtRevive = health.CurrentHealth;
  });

  Hit(health, 10);
  EXPECT_TRUE(collisionsAtDeath);
  EXPECT_EQ(conditionAtDeath, "Normal");
  EXPECT_FALSE(controller.collisions);
  EXPECT_FALSE(shape.IsEnabled());
  // The hit carried no invincibility time, so this flag comes from dying itself, and no timer is
  // there to clear it. Reviving does that.
  EXPECT_TRUE(health.TemporaryInvulnerable);

  // Moves the body away from its starting point; otherwise the position check after the revive
  // would pass even if nothing had been moved back.
  object.GetTransform().SetPosition({5.0f, 5.0f, 0.0f});
  health.Revive();
  EXPECT_TRUE(controller.collisions);
  EXPECT_TRUE(shape.IsEnabled());
  EXPECT_EQ(character.condition, "Normal");
  EXPECT_EQ(object.GetTransform().GetPosition(), (Platform::Vector3{1.0f, 2.0f, 0.0f}));
  EXPECT_EQ(health.CurrentHealth, 10);
  EXPECT_FALSE(health.TemporaryInvulnerable);
  EXPECT_EQ(watch.journal.back(), "revive");
  EXPECT_TRUE(collisionsAtRevive);
  EXPECT_EQ(conditionAtRevive, "Normal");
  EXPECT_EQ(healthAtRevive, 10);
}

TEST_F(HealthTest, ReviveBeforeInitialisationDoesNothing) {
  Health& health = MakeBlock();
  HealthWatch watch(health);
  // No frame has run, so the component has not started. The revive must return early without
  // firing its delegate, which the empty journal confirms.
  health.Revive();
  EXPECT_TRUE(watch.journal.empty());
}

TEST_F(HealthTest, HitFlashesTheMaterialAndRestoresItsColour) {
  Health& health = MakeBlock();
  health.FlickerDuration = 0.2f;
  engine.RunFrame();
  Hit(health, 1);
  EXPECT_EQ(ColorOf(health), health.FlickerColor);
  engine.RunFrames(2);  // one flash period later
  EXPECT_EQ(ColorOf(health), kBlockColor);
  // Another second, far beyond the 0.2 s flicker, shows that the flashing ends on the object's own
  // colour and does not stop on the flash colour.
  engine.RunFrames(10);
  EXPECT_EQ(ColorOf(health), kBlockColor);
}

TEST_F(HealthTest, EnablingRestoresInitialHealthAndVulnerability) {
  Health& health = MakeBlock();
  health.InitialHealth = 4;
  engine.RunFrame();
  Hit(health, 3, 5.0f);
  // Before this, health is 4 - 3 = 1 with 5 s of invincibility ahead. No frame runs between
  // switching off, switching on and the checks, so the reset has to happen during activation
  // itself.
  health.GetSceneObject().SetActive(false);  // drops the invincibility routine
  health.GetSceneObject().SetActive(true);
  EXPECT_EQ(health.CurrentHealth, 4);
  EXPECT_FALSE(health.TemporaryInvulnerable);
}

}  // namespace
}  // namespace HealthTests

namespace HealthTests {
namespace {

TEST_F(HealthTest, HitsAndDeathFireTheAnimatorTriggersQuietly) {
  Platform::SceneObject& object = engine.CreateSceneObject("enemy");
  auto& animator = object.AddComponent<Platform::Animator>();
  // With one trigger present and the other absent, the test covers both sides: a missing parameter
  // must be skipped without a warning on each hit, and an existing one must be set.
  animator.AddParameter("Death", Platform::AnimatorParameterType::Trigger);  // no "Damage" parameter
  Health& health = object.AddComponent<Health>();
  health.InitialHealth = 2;
  engine.RunFrame();
  Platform::LogCapture log;
  // Leaves 2 - 1 = 1 point, so the death trigger must still be unset. The next hit takes the last
  // point and sets it.
  Hit(health, 1);
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u);
  EXPECT_FALSE(animator.IsTriggerSet(Platform::Animator::StringToHash("Death")));
  Hit(health, 1);
  EXPECT_TRUE(animator.IsTriggerSet(Platform::Animator::StringToHash("Death")));
}

TEST_F(HealthTest, PermanentInvulnerabilityRefusesEveryHit) {
  Health& health = MakeBlock();
  health.Invulnerable = true;
  engine.RunFrame();
  HealthWatch watch(health);
  Hit(health, 50);
  // Comparing the whole journal also proves that neither a hit nor a death was reported. The 50
  // points would have killed the block five times over.
  EXPECT_EQ(watch.journal, std::vector<std::string>{"zero"});
  EXPECT_EQ(health.CurrentHealth, 10);
}

TEST_F(HealthTest, SceneFilesSetHealthAndDamageFieldsByName) {
  // The loader finds component types by their names in the registry, so they have to be registered
  // before the text is read.
  Korvane::Engine::RegisterEngineComponents(Platform::GetRegistry(engine));
  Platform::LogCapture log;
  Platform::Scene* scene = Platform::SceneLoader::LoadFromText(engine, R"({"objects": [
      {"name": "Block", "components": [{"type": "Health", "InitialHealth": 4, "MaximumHealth": 6,
        "FlickerColor": [0, 1, 0, 1], "DelayBeforeDestruction": 0.5, "DeathForce": [1, 2]}]},
      {"name": "Ball", "components": [{"type": "DamageOnTouch", "TargetLayerMask": 256, "DamageCaused": 3,
        "DamageCausedKnockbackType": "AddForce", "Owner": "Block"}]}]})",
                                                               "health.json");
  ASSERT_NE(scene, nullptr) << log.Entries().size();
  Health* health = scene->FindObject("Block")->GetComponent<Health>();
  ASSERT_NE(health, nullptr);
  EXPECT_EQ(health->InitialHealth, 4);
  EXPECT_EQ(health->MaximumHealth, 6);
  EXPECT_EQ(health->FlickerColor, (Platform::Color{0, 1, 0, 1}));
  // No frame has run since loading, so CurrentHealth was filled in when the component was enabled,
  // from the InitialHealth given in the text and not from the class default.
  EXPECT_EQ(health->CurrentHealth, 4);  // enabled on load
  auto* damage = scene->FindObject("Ball")->GetComponent<Korvane::Engine::DamageOnTouch>();
  ASSERT_NE(damage, nullptr);
  EXPECT_EQ(damage->TargetLayerMask, 256u);
  EXPECT_EQ(damage->DamageCausedKnockbackType, Korvane::Engine::DamageOnTouch::KnockbackStyles::AddForce);
  // The text gives only the name "Block"; loading turns it into a reference to the object of that
  // name in the same scene.
  EXPECT_EQ(damage->Owner.Get(), scene->FindObject("Block"));
}

}  // namespace
}  // namespace HealthTests
