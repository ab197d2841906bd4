// The weapon-handling ability: equipping from a template at the mount point, the "Fire" input of a
// player character frame by frame, the blocking states, and the owner's animation parameters.

#include "engine/weapons/CharacterHandleWeapon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/characters/Character.h"
#include "engine/weapons/Weapon.h"
#include "platform/animation/Animator.h"
#include "platform/input/InputSettings.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "tools/input/KVOnScreenButton.h"
#include "tools/input/KVOnScreenStick.h"

namespace {

using Korvane::Engine::Character;
using Korvane::Engine::CharacterHandleWeapon;
using Korvane::Engine::Weapon;
using Movement = Character::MovementStates;
using Condition = Character::ConditionStates;
using Platform::GamepadButton;

// Drives one armed hero through whole engine frames and checks what its handler and weapon make of
// the input. The fixture builds the hero, a hand as the mount point and a weapon template anew for
// each test. A test adjusts the template first and equips afterwards, because the weapon in hand
// is a separate copy; then it queues input or calls the handler, runs frames and reads the uses
// the weapon recorded. Input and destruction take effect only as frames run, so the frame counts
// are part of what is tested.
constexpr float kFrame = 1.0f / 32.0f;  // exact in binary: 0.1 s runs out on the fourth pass

// Replaces the effect of a use with a note of the frame it fell on, without calling the base, so a
// test can check when a weapon fired as well as how often.
class CountingWeapon : public Weapon {
 public:
  void WeaponUse() override { uses.push_back(Platform::Time::FrameCount()); }
  std::vector<std::int64_t> uses;
};

class HandleWeapon : public ::testing::Test {
 protected:
  // Builds the scene every test starts from: a Player hero at the origin with both animator
  // parameters, a child hand, and a handler that holds no weapon until Equip is called.
  HandleWeapon() {
    engine.SetFrameTime(kFrame);
    auto settings = Platform::InputSettings::Parse(
        R"({"actions": [{"name": "Fire", "type": "Button",
                         "bindings": ["<Gamepad>/buttonSouth", "<Gamepad>/rightTrigger"]}]})",
        "test");
    input.SetSettings(*settings);

    Platform::SceneObject& object = engine.CreateSceneObject("Hero");
    animator = &object.AddComponent<Platform::Animator>();
    // These two names must match the ones WeaponTemplate gives the weapon, since the weapon
    // reports being equipped and being used through them.
    animator->AddParameter("Armed", Platform::AnimatorParameterType::Bool);
    animator->AddParameter("Shooting", Platform::AnimatorParameterType::Bool);
    hero = &object.AddComponent<Character>();
    hero->CharacterType = Character::CharacterTypes::Player;
    hand = &engine.CreateSceneObject("Hand");
    hand->GetTransform().SetParent(&object.GetTransform(), false);
    // The hero stays at the origin, so this local position is also the world position the mounting
    // test expects of the weapon.
    hand->GetTransform().SetLocalPosition({0.5f, 1.0f, 0.0f});
    handler = &object.AddComponent<CharacterHandleWeapon>();
    // Without an attachment the weapon is mounted on the handler's own object, which is what the
    // guard test relies on.
    handler->WeaponAttachment.Reset(hand);
    gunTemplate = WeaponTemplate("Gun");
  }

  // Makes a one-object template whose weapon is named after the argument. Moving the vector passes
  // ownership of the object to the template; a handler equips copies of it.
  std::shared_ptr<Platform::Template> WeaponTemplate(const char* name) {
    std::vector<std::unique_ptr<Platform::SceneObject>> objects;
    objects.push_back(engine.CreateTemplateObject(name));
    auto& weapon = objects[0]->AddComponent<CountingWeapon>();
    // At 1/32 s a frame this is 3.2 frames, so the delay needs four passes and uses come five
    // frames apart: 2, 7, 12, 17.
    weapon.TimeBetweenUses = 0.1f;
    weapon.EquippedAnimationParameter = "Armed";
    weapon.UseAnimationParameter = "Shooting";
    return std::make_shared<Platform::Template>(std::move(objects));
  }

  // Gives the template's own weapon, not the one in hand. A change made here reaches weapons
  // equipped later, including those of later passes of a loop.
  CountingWeapon& Template() { return *gunTemplate->GetRoot().GetComponent<CountingWeapon>(); }

  // Mounts a fresh copy of the template and returns it. The cast holds because the template's root
  // carries a CountingWeapon. The next change of weapon replaces the copy, so the reference must
  // not be used after that.
  CountingWeapon& Equip() {
    handler->ChangeWeapon(&Template(), "gun", false);
    return static_cast<CountingWeapon&>(*handler->CurrentWeapon.Get());
  }

  // Only queues the change: the handler sees it when the next frame runs. A press queued before
  // frame 1 gives the first use on frame 2.
  void Fire(bool down) { input.QueueGamepadButton(GamepadButton::South, down); }

  // Must stay the first member: the input reference below is initialized from it, and as members
  // are destroyed in reverse order, the template goes before the engine that created its object.
  Platform::Engine engine;
  Platform::InputSystem& input = Platform::InputSystem::Of(engine);
  Platform::Animator* animator = nullptr;
  Character* hero = nullptr;
  Platform::SceneObject* hand = nullptr;
  CharacterHandleWeapon* handler = nullptr;
  std::shared_ptr<Platform::Template> gunTemplate;
};

TEST_F(HandleWeapon, ChangeWeaponMountsACopyAndTheLastOneLeaves) {
  CountingWeapon& gun = Equip();
  EXPECT_NE(&gun, &Template());
  EXPECT_EQ(gun.GetTransform().GetParent(), &hand->GetTransform());
  EXPECT_NEAR(Platform::Vector3::Distance(gun.GetTransform().GetPosition(), {0.5f, 1.0f, 0.0f}), 0.0f, 1e-5f);
  EXPECT_EQ(gun.Owner.Get(), hero);
  EXPECT_EQ(gun.WeaponHandler.Get(), handler);
  EXPECT_EQ(gun.WeaponID, "gun");
  EXPECT_TRUE(gun.IsInitialized());
  EXPECT_EQ(gun.GetOwnerAnimator(), animator);

  // The equipped parameter is read after one frame of the weapon in hand; it is cleared below
  // without another frame.
  engine.RunFrame();
  EXPECT_TRUE(animator->GetBool("Armed"));
  handler->ChangeWeapon(nullptr, "", false);
  EXPECT_FALSE(handler->CurrentWeapon);
  EXPECT_FALSE(animator->GetBool("Armed"));
  // The handler lets go of the weapon at once, but the object leaves the hand only when a frame
  // has run.
  engine.RunFrame();
  EXPECT_TRUE(hand->GetTransform().GetChildren().empty());  // the old weapon was destroyed
}

TEST_F(HandleWeapon, AComboChangeReEquipsTheWeaponHeldAndAComboWithoutAWeaponUnarms) {
  CountingWeapon& gun = Equip();
  // An ordinary scene object rather than a template, so that mounting or taking ownership of it
  // would show in its parent and owner.
  auto& loose = engine.CreateSceneObject("Loose").AddComponent<CountingWeapon>();
  handler->ChangeWeapon(&loose, "combo", true);
  // A weapon queued for destruction would be gone after this frame, so the check below proves it
  // was kept.
  engine.RunFrame();
  ASSERT_EQ(handler->CurrentWeapon.Get(), &gun);  // kept, not destroyed, not swapped for the one passed in
  EXPECT_EQ(gun.WeaponID, "combo");
  EXPECT_EQ(gun.GetTransform().GetParent(), &hand->GetTransform());
  EXPECT_EQ(loose.Owner.Get(), nullptr);  // neither mounted nor owned
  EXPECT_EQ(loose.GetTransform().GetParent(), nullptr);

  // The weapon passed in is not used in a combo change, but whether one is passed still counts:
  // null takes the held weapon away and destroys it.
  handler->ChangeWeapon(nullptr, "", true);
  EXPECT_FALSE(handler->CurrentWeapon);
  engine.RunFrame();
  EXPECT_TRUE(hand->GetTransform().GetChildren().empty());
}

TEST_F(HandleWeapon, ACharacterClonedFromATemplateComesArmedWithItsInitialWeapon) {
  std::vector<std::unique_ptr<Platform::SceneObject>> objects;
  objects.push_back(engine.CreateTemplateObject("Guard"));
  objects[0]->AddComponent<Character>();
  // Set on the template's handler, so each clone brings the reference along and equips its own
  // copy during Instantiate; the checks below run before any frame.
  objects[0]->AddComponent<CharacterHandleWeapon>().InitialWeapon = gunTemplate;
  Platform::Template guardTemplate(std::move(objects));

  Platform::SceneObject& guard =
      engine.Instantiate(guardTemplate, {3, 0, 0}, Platform::Quaternion::Identity());
  auto* guardHandler = guard.GetComponent<CharacterHandleWeapon>();
  ASSERT_NE(guardHandler->CurrentWeapon.Get(), nullptr);
  EXPECT_EQ(guardHandler->CurrentWeapon->GetTransform().GetParent(),
            &guard.GetTransform());  // its own object
  EXPECT_EQ(guardHandler->CurrentWeapon->Owner.Get(), guard.GetComponent<Character>());
}

TEST_F(HandleWeapon, FireHeldHalfASecondOnAnAutomaticWeaponFollowsTheTimeline) {
  CountingWeapon& gun = Equip();
  Fire(true);
  // Frame 1 takes in the press and frame 2 brings the first use, so the release queued after frame
  // 16 is first seen on frame 17.
  engine.RunFrames(16);  // 0.5 s
  EXPECT_EQ(hero->MovementState->CurrentState(), Movement::Attacking);
  EXPECT_TRUE(animator->GetBool("Shooting"));
  Fire(false);
  // Runs on to frame 26. A weapon that ignored the release would fire again on frame 22 and add a
  // fifth entry to the list.
  engine.RunFrames(10);
  // Uses on frames 2, 7 and 12; the use asked for on frame 16 is still performed on frame 17, since a
  // release during a use waits for the delay between uses, and the weapon stops on frame 18.
  EXPECT_EQ(gun.uses, (std::vector<std::int64_t>{2, 7, 12, 17}));
  EXPECT_EQ(gun.CurrentState(), Weapon::WeaponStates::WeaponIdle);
  EXPECT_EQ(hero->MovementState->CurrentState(), Movement::Idle);
  EXPECT_FALSE(animator->GetBool("Shooting"));
  EXPECT_TRUE(animator->GetBool("Armed"));
}

TEST_F(HandleWeapon, ASemiAutomaticWeaponFiresOncePerPress) {
  Template().TriggerMode = Weapon::TriggerModes::SemiAuto;
  CountingWeapon& gun = Equip();
  Fire(true);
  // Long enough for an automatic weapon to fire three times, on frames 2, 7 and 12, so a single
  // use shows that holding the button does not repeat it.
  engine.RunFrames(16);
  EXPECT_EQ(gun.uses.size(), 1u);
  Fire(false);
  // The release needs a frame of its own; only then does the button going down again count as a
  // second press.
  engine.RunFrame();
  Fire(true);
  engine.RunFrames(16);
  EXPECT_EQ(gun.uses.size(), 2u);
}

TEST_F(HandleWeapon, ReleasingDuringTheDelayBeforeUseStopsTheWeaponWhenItsFlagSaysSo) {
  for (bool interrupts : {true, false}) {
    SCOPED_TRACE(interrupts);
    // Four passes at this frame time. The release comes after two frames, while the weapon is
    // still waiting to fire.
    Template().DelayBeforeUse = 0.1f;
    Template().DelayBeforeUseReleaseInterruption = interrupts;
    CountingWeapon& gun = Equip();
    Fire(true);
    engine.RunFrames(2);
    Fire(false);
    engine.RunFrames(10);
    // Without the interruption the pending use is still carried out, but only once, because the
    // button is up by the time the next one would be due.
    EXPECT_EQ(gun.uses.size(), interrupts ? 0u : 1u);
    EXPECT_EQ(gun.CurrentState(), Weapon::WeaponStates::WeaponIdle);
  }
}

TEST_F(HandleWeapon, NoShotInABlockingStateOrOutsideANormalCondition) {
  struct Case {
    Movement movement;
    Condition condition;
    bool fires;
  };
  handler->BlockingMovementStates = {Movement::Jumping};
  for (const Case& c :
       {Case{Movement::Idle, Condition::Normal, true},
        Case{Movement::Idle, Condition::ControlledMovement, true},
        Case{Movement::Jumping, Condition::Normal, false}, Case{Movement::Idle, Condition::Dead, false},
        Case{Movement::Idle, Condition::Stunned, false}}) {
    SCOPED_TRACE(static_cast<int>(c.condition));
    CountingWeapon& gun = Equip();
    hero->MovementState->ChangeState(c.movement);
    hero->ConditionState->ChangeState(c.condition);
    // Goes straight to the handler, so the outcome depends on the states alone and not on the
    // button.
    handler->ShootStart();
    // Enough for the first use and too few for a second, which would need five more frames.
    engine.RunFrames(3);
    EXPECT_EQ(gun.uses.size(), c.fires ? 1u : 0u);
    // An automatic weapon started this way would keep firing. The condition is then put back to
    // normal so the next case equips its weapon in an ordinary state; the movement state is set
    // anew by each case.
    handler->ForceStop();
    hero->ConditionState->ChangeState(Condition::Normal);
  }
}

TEST_F(HandleWeapon, AnAiCharacterDoesNotReadTheFireButton) {
  hero->CharacterType = Character::CharacterTypes::AI;
  CountingWeapon& gun = Equip();
  Fire(true);
  // A player holding the button this long would have fired twice, so the empty list shows the
  // button was not read.
  engine.RunFrames(10);
  EXPECT_TRUE(gun.uses.empty());
  handler->ShootStart();  // what the AI's shooting action does
  engine.RunFrames(2);
  EXPECT_EQ(gun.uses.size(), 1u);
}

TEST_F(HandleWeapon, AnAutomaticWeaponStopsWhenItsCharacterDies) {
  // An AI's automatic weapon, started once, fires on by itself; the character's death stops it
  // even while the character's weapon handling is blocked in death.
  hero->CharacterType = Character::CharacterTypes::AI;
  handler->BlockingConditionStates = {Condition::Dead};
  CountingWeapon& gun = Equip();
  handler->ShootStart();
  engine.RunFrames(10);
  // Makes sure the weapon was really firing on its own before the death, or the unchanged count
  // afterwards would prove nothing.
  ASSERT_EQ(gun.uses.size(), 2u);
  hero->SetConditionDead();
  // Time for eight more uses at one every five frames.
  engine.RunFrames(40);
  EXPECT_EQ(gun.uses.size(), 2u);
  EXPECT_EQ(gun.CurrentState(), Weapon::WeaponStates::WeaponIdle);
}

TEST_F(HandleWeapon, GettingHitInterruptsAnInterruptableWeaponWhenAsked) {
  Template().Interruptable = true;
  CountingWeapon& gun = Equip();
  // The button stays down to the end of the test, so the stop seen at the end comes from the hit
  // and not from a release.
  Fire(true);
  engine.RunFrames(3);
  handler->OnHit();
  engine.RunFrame();
  EXPECT_NE(gun.CurrentState(), Weapon::WeaponStates::WeaponIdle);  // GettingHitInterruptsAttack is off

  handler->GettingHitInterruptsAttack = true;
  handler->OnHit();
  engine.RunFrame();
  EXPECT_EQ(gun.CurrentState(), Weapon::WeaponStates::WeaponIdle);
}

TEST_F(HandleWeapon, TheShippedFireActionTakesTheTriggerTheSouthButtonAndTheSpaceKey) {
  auto shipped = Platform::InputSettings::LoadFile(Platform::InputSettings::DefaultPath());
  ASSERT_TRUE(shipped.has_value());
  // Replaces the fixture's settings before the players below are created, so that their handlers
  // look up the shipped action.
  input.SetSettings(*shipped);
  struct Case {
    const char* what;
    std::function<void(bool)> press;
    bool fires;
  };
  const Case cases[] = {
      {"right trigger",
       [&](bool down) { input.QueueGamepadTrigger(Platform::GamepadTrigger::Right, down ? 1.0f : 0.0f); },
       true},
      {"trigger a third of the way",
       [&](bool down) { input.QueueGamepadTrigger(Platform::GamepadTrigger::Right, down ? 0.3f : 0.0f); },
       false},
      {"south button", [&](bool down) { input.QueueGamepadButton(GamepadButton::South, down); }, true},
      {"space", [&](bool down) { input.QueueKey(Platform::Key::Space, down); }, true},
  };
  // Each case gets a player and a weapon of its own, so no count carries over. The fixture's hero
  // is never armed here and cannot add a use.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Platform::SceneObject& object = engine.CreateSceneObject("Player");
    object.AddComponent<Character>().CharacterType = Character::CharacterTypes::Player;
    auto& own = object.AddComponent<CharacterHandleWeapon>();
    own.ChangeWeapon(&Template(), "gun", false);
    auto& gun = static_cast<CountingWeapon&>(*own.CurrentWeapon.Get());
    c.press(true);
    engine.RunFrames(3);
    EXPECT_EQ(gun.uses.size(), c.fires ? 1u : 0u);
    c.press(false);
    // Lets the release take effect before the player goes, so the next case does not begin with
    // the control still held.
    engine.RunFrame();
    engine.Destroy(object);
  }
}

// A touch screen with the on-screen stick on its lower-left quarter and the on-screen fire button at
// the lower right (feeding the gamepad's south button): steering, with a finger or the mouse, is
// never a shot; the fire button and a press elsewhere are.
TEST_F(HandleWeapon, OnATouchScreenTheStickNeverShootsAndEveryOtherPressDoes) {
  auto& ui = engine.AddSubsystem(std::make_unique<Platform::UiSystem>());
  // On this screen the stick covers x 0 to 360 and y 0 to 320, and the fire button x 540 to 720
  // and y 0 to 320. The open-screen point (360, 900) lies above both.
  ui.SetScreenSize({720, 1280});
  Platform::SceneObject& canvas = engine.CreateSceneObject("Canvas");
  canvas.AddComponent<Platform::Canvas>();
  canvas.AddComponent<Platform::UiRect>();
  // Places a widget by its anchors, which are fractions of the canvas: the rect is stretched
  // first, then narrowed to the lo and hi corners. The image gives it something for a press to
  // land on.
  auto widget = [&](const char* name, Platform::Vector2 lo, Platform::Vector2 hi) -> Platform::SceneObject& {
    Platform::SceneObject& o = engine.CreateSceneObject(name);
    o.GetTransform().SetParent(&canvas.GetTransform(), false);
    auto& rect = o.AddComponent<Platform::UiRect>();
    rect.Stretch();
    rect.anchorMin = lo;
    rect.anchorMax = hi;
    rect.pivot = {0, 0};
    o.AddComponent<Platform::UiImage>();
    return o;
  };
  Platform::SceneObject& stickObject = widget("Stick", {0, 0}, {0.5f, 0.25f});
  auto image = [&](const char* name) -> Platform::UiImage& {
    Platform::SceneObject& o = engine.CreateSceneObject(name);
    o.GetTransform().SetParent(&stickObject.GetTransform(), false);
    o.AddComponent<Platform::UiRect>().sizeDelta = {80, 80};
    auto& i = o.AddComponent<Platform::UiImage>();
    // The stick's two pictures take no presses themselves, so one that lands on them goes to the
    // stick object.
    i.raycastTarget = false;
    return i;
  };
  auto& stick = stickObject.AddComponent<Korvane::Tools::KVOnScreenStick>();
  stick.m_ControlPath = "<Gamepad>/leftStick";
  stick.joyStickBackGround = &image("Background");
  stick.joyStickGear = &image("Gear");
  widget("FireButton", {0.75f, 0}, {1, 0.25f})
      .AddComponent<Korvane::Tools::KVOnScreenButton>()
      .m_ControlPath = "<Gamepad>/buttonSouth";
  CountingWeapon& gun = Equip();
  engine.RunFrame();

  struct Case {
    const char* what;
    Platform::Vector2 at;
    Platform::PointerSource source;
    bool fires;
  };
  const Case cases[] = {
      {"finger on the stick", {100, 100}, Platform::PointerSource::Touch, false},
      {"finger on the fire button", {650, 100}, Platform::PointerSource::Touch, true},
      {"finger on the open screen", {360, 900}, Platform::PointerSource::Touch, true},
      {"mouse on the stick", {100, 100}, Platform::PointerSource::Mouse, false},
      {"mouse on the fire button", {650, 100}, Platform::PointerSource::Mouse, true},
      {"mouse on the open screen", {360, 900}, Platform::PointerSource::Mouse, true},
  };
  int pointer = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same weapon serves all cases, so each one compares with the count at its own start.
    const std::size_t before = gun.uses.size();
    input.QueuePointer(Platform::PointerPhase::Down, c.at, c.source, pointer);
    engine.RunFrames(2);
    // A short drag that stays within the same widget, (100, 100) to (130, 110) on the stick, so
    // steering is tested as well as the first touch.
    input.QueuePointer(Platform::PointerPhase::Move, c.at + Platform::Vector2{30, 10}, c.source, pointer);
    engine.RunFrames(2);
    EXPECT_EQ(gun.uses.size() > before, c.fires);
    input.QueuePointer(Platform::PointerPhase::Up, c.at, c.source, pointer++);
    // Gives the weapon time to finish its delay and come to rest before the next press, which uses
    // a new pointer id.
    engine.RunFrames(12);
  }
}

TEST_F(HandleWeapon, AMissingFireActionIsReportedOnce) {
  input.SetSettings(Platform::InputSettings{});
  Platform::LogCapture log;
  Platform::SceneObject& other = engine.CreateSceneObject("Other");
  other.AddComponent<Character>().CharacterType = Character::CharacterTypes::Player;
  other.AddComponent<CharacterHandleWeapon>();
  // Several frames, so an error repeated on every update would be counted. The fixture's hero,
  // created while the action existed, adds no error of its own.
  engine.RunFrames(3);
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "No action Fire in input settings"));
}

}  // namespace
