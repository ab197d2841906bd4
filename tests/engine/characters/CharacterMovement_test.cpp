// Player and AI characters walking: input axes or the AI's wish to world velocity, Idle and Walking,
// blocking states, and the walker in the vertical plane.

#include <functional>
#include <memory>

#include "CharacterScene.h"
#include "engine/characters/CharacterAirMovement.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "tools/input/KVOnScreenStick.h"

namespace CharacterTests {
namespace {

using Korvane::Engine::CharacterAirMovement;

class Walking : public CharacterScene {
 protected:
  // A floating on-screen stick over the whole screen feeding the gamepad's left stick, as the
  // mobile controls do.
  void AddOnScreenStick() {
    ui = &engine.AddSubsystem(std::make_unique<UiSystem>());
    ui->SetScreenSize({720, 1280});
    SceneObject& canvas = engine.CreateSceneObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<UiRect>();
    SceneObject& o = engine.CreateSceneObject("Stick");
    o.GetTransform().SetParent(&canvas.GetTransform(), false);
    UiRect& rect = o.AddComponent<UiRect>();
    rect.Stretch();
    rect.pivot = {0, 0};
    // The image is fully transparent but covers the whole screen, so a touch anywhere lands on the
    // stick.
    o.AddComponent<UiImage>().color = Color::Clear();
    auto image = [&](const char* name, Vector2 size) -> UiImage& {
      SceneObject& child = engine.CreateSceneObject(name);
      child.GetTransform().SetParent(&o.GetTransform(), false);
      UiRect& r = child.AddComponent<UiRect>();
      r.anchorMin = r.anchorMax = {0, 0};
      r.sizeDelta = size;
      UiImage& i = child.AddComponent<UiImage>();
      // Lets touches pass through the two pictures to the image that covers the screen.
      i.raycastTarget = false;
      return i;
    };
    auto& stick = o.AddComponent<Korvane::Tools::KVOnScreenStick>();
    stick.m_ControlPath = "<Gamepad>/leftStick";
    stick.joyStickBackGround = &image("Background", {80, 80});
    stick.joyStickGear = &image("Gear", {40, 40});
  }
  // Null until AddOnScreenStick has run; the pointer actions use it, so that call has to come
  // first.
  UiSystem* ui = nullptr;
};

TEST_F(Walking, HoldingRightForASecondWalksAboutWalkSpeedThenIdlesOnRelease) {
  Character& hero = MakeCharacter(Kind::Capsule, {0, 1.05f, 0});
  ASSERT_TRUE(Land(hero));
  EXPECT_EQ(Movement(hero), MovementStates::Idle);
  const float startX = Position(hero).x;

  input.QueueKey(Key::RightArrow, true);
  Frames(50);
  EXPECT_EQ(Movement(hero), MovementStates::Walking);
  EXPECT_NEAR(Position(hero).x - startX, Walker(hero).WalkSpeed * 1.0f, 0.3f);
  EXPECT_NEAR(Position(hero).z, 0.0f, 1e-3f);
  EXPECT_NEAR(Position(hero).y, 1.0f, 0.05f) << "stays on the floor while walking";
  // RotationLerpFactor 0.5 turns 1 % of the remaining angle a frame: about 35 degrees in a second.
  const Quaternion rotation = hero.GetTransform().GetRotation();
  EXPECT_GT(Quaternion::Angle(rotation, Quaternion::Identity()), 25.0f);
  // The angles to the start and to the goal add up to 90 only if the character has turned along
  // the direct arc between them. After 50 frames about 90 * (1 - 0.99^50) = 35.5 degrees are done
  // and 54.5 remain; a tilt to the side would make the sum larger.
  EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::Identity()) +
                  Quaternion::Angle(rotation, Quaternion::Euler(0, 90, 0)),
              90.0f, 0.5f)
      << "turned towards +x";

  input.QueueKey(Key::RightArrow, false);
  Frames(2);
  EXPECT_EQ(Movement(hero), MovementStates::Idle);
  const float stopX = Position(hero).x;
  Frames(10);
  EXPECT_NEAR(Position(hero).x, stopX, 1e-3f);
}

TEST_F(Walking, GamepadStickAndOnScreenStickWalkLikeTheKey) {
  AddOnScreenStick();
  struct Source {
    const char* name;
    std::function<void()> press, release;
  } sources[] = {
      {"key", [&] { input.QueueKey(Key::RightArrow, true); },
       [&] { input.QueueKey(Key::RightArrow, false); }},
      {"gamepad stick",
       [&] {
         input.QueueGamepadStick(GamepadStick::Left, {1, 0});
       },
       [&] {
         input.QueueGamepadStick(GamepadStick::Left, {0, 0});
       }},
      {"on-screen stick",
       [&] {
         // The touch goes down at one point and is dragged 100 to the right at the same height, so
         // the wish has no vertical part. The drag is longer than the background is wide, and the
         // walk must match a pressed key.
         ui->PointerDown({300, 400});
         ui->PointerMove({400, 400});
       },
       [&] {
         ui->PointerUp({400, 400});
       }},
  };
  float keyDistance = 0.0f;
  for (const Source& s : sources) {
    SCOPED_TRACE(s.name);
    Character& hero = MakeCharacter(Kind::Capsule, {0, 1.05f, 0});
    ASSERT_TRUE(Land(hero));
    const float startX = Position(hero).x;
    s.press();
    Frames(25);
    EXPECT_EQ(Movement(hero), MovementStates::Walking);
    s.release();
    Frames(2);
    EXPECT_EQ(Movement(hero), MovementStates::Idle);
    const float distance = Position(hero).x - startX;
    // The first source sets the distance for the others, so the key has to stay first in the list.
    if (keyDistance == 0.0f) keyDistance = distance;
    EXPECT_NEAR(distance, keyDistance, 1e-3f);
    // Without this lower bound, sources that hardly moved the hero would still agree with each
    // other.
    EXPECT_GT(distance, 4.0f);
    // Each source starts a new hero at the same spot, so the old one has to be out of the way and
    // must not react to the next input.
    engine.Destroy(hero.GetSceneObject());
    Frames(1);
  }
}

TEST_F(Walking, InputWithinTheThresholdStopsTheWalkButKeepsTheVerticalSpeed) {
  Character& hero = MakeCharacter(Kind::Capsule, {0, 1.05f, 0}, Character::CharacterTypes::AI);
  ASSERT_TRUE(Land(hero));
  CharacterMovement& walker = Walker(hero);
  walker.SetAiMovementInput({1, 0, 1});
  Frames(1);
  // Each axis gets the full speed of 10, so a diagonal walk moves at about 14.1.
  EXPECT_EQ(hero.GetController()->Velocity().x, 10.0f);
  EXPECT_EQ(hero.GetController()->Velocity().z, 10.0f) << "diagonal input is not normalised";

  // The second case sits on the threshold itself and must still stop, so only a longer input
  // counts as walking.
  struct Case {
    Vector3 input;
  } cases[] = {{{0.05f, 0, 0.05f}}, {{0.1f, 0, 0}}};  // length 0.07, and exactly the threshold
  for (const Case& c : cases) {
    // Brings the character back to Walking first, so that the Idle seen below comes from the call
    // under test and not from the previous case.
    walker.SetAiMovementInput({1, 0, 0});
    Frames(1);
    ASSERT_EQ(Movement(hero), MovementStates::Walking);
    walker.SetAiMovementInput(c.input);
    // The ability is called directly instead of running a frame, so nothing else can change the
    // vertical -3 before it is compared.
    hero.GetController()->SetVelocity({10, -3, 0});
    walker.ProcessAbility();
    EXPECT_EQ(Movement(hero), MovementStates::Idle);
    EXPECT_EQ(hero.GetController()->Velocity(), Vector3(0, -3, 0));
  }
}

TEST_F(Walking, AiInputPersistsWhilePlayerInputFollowsTheAxesEveryFrame) {
  Character& ai = MakeCharacter(Kind::Capsule, {0, 1.05f, 0}, Character::CharacterTypes::AI, "Ai");
  Character& player =
      MakeCharacter(Kind::Capsule, {0, 1.05f, 5}, Character::CharacterTypes::Player, "Player");
  // The order matters: the 9 written here to the third component must survive the next call. That
  // call puts x into x and z into y and ignores its own y, so {3, 7, 4} ends as (3, 4, 9).
  Walker(ai).SetAiMovementInput3d({0, 0, 9});
  Walker(ai).SetAiMovementInput({3, 7, 4});
  Walker(player).SetAiMovementInput({3, 7, 4});
  Frames(3);
  EXPECT_EQ(Walker(ai).MovementInput(), Vector3(3, 4, 9));
  EXPECT_EQ(Walker(player).MovementInput(), Vector3(0, 0, 0)) << "overwritten from the idle axes";
  input.QueueKey(Key::UpArrow, true);
  Frames(1);
  EXPECT_EQ(Walker(player).MovementInput(), Vector3(0, 1, 0));
  EXPECT_EQ(Walker(ai).MovementInput(), Vector3(3, 4, 9));
}

TEST_F(Walking, AirborneWalkerOnlyLeavesNull) {
  // High enough above the floor that five frames of falling do not reach it. Without ground the
  // wish of 1 gives neither Walking nor any speed in x.
  Character& hero = MakeCharacter(Kind::Capsule, {0, 20, 0}, Character::CharacterTypes::AI);
  Walker(hero).SetAiMovementInput({1, 0, 0});
  Frames(5);
  EXPECT_EQ(Movement(hero), MovementStates::Idle);
  EXPECT_EQ(hero.GetController()->Velocity().x, 0.0f);
}

TEST_F(Walking, BlockingConditionsStopTheWalkButNotTheInput) {
  for (ConditionStates blocking : {ConditionStates::Frozen, ConditionStates::Dead}) {
    SCOPED_TRACE(static_cast<int>(blocking));
    Character& hero = MakeCharacter(Kind::Capsule, {0, 1.05f, 0});
    CharacterMovement& walker = Walker(hero);
    walker.BlockingConditionStates = {ConditionStates::Frozen, ConditionStates::Dead};
    ASSERT_TRUE(Land(hero));
    hero.ConditionState->ChangeState(blocking);
    EXPECT_FALSE(walker.AbilityAuthorized());
    const float startX = Position(hero).x;
    input.QueueKey(Key::RightArrow, true);
    Frames(20);
    EXPECT_NEAR(Position(hero).x, startX, 1e-3f);
    EXPECT_EQ(Movement(hero), MovementStates::Idle);
    EXPECT_EQ(walker.MovementInput().x, 1.0f) << "input is still read";

    // The key is still held, so the walk has to resume without a new press. Five frames at speed
    // 10 cover about 1 unit, twice the 0.5 asked for.
    hero.ConditionState->ChangeState(ConditionStates::Normal);
    Frames(5);
    EXPECT_GT(Position(hero).x, startX + 0.5f);
    // The input state outlives the hero. A key left down would make the next one walk while it is
    // still landing.
    input.QueueKey(Key::RightArrow, false);
    engine.Destroy(hero.GetSceneObject());
    Frames(1);
  }
}

TEST_F(Walking, BlockingMovementStateAndPermissionDecideAuthorization) {
  Character& hero = MakeCharacter(Kind::Capsule, {0, 1.05f, 0});
  CharacterMovement& walker = Walker(hero);
  EXPECT_TRUE(walker.AbilityAuthorized());
  // The list blocks only while the current movement state is in it. Each question is answered on
  // the spot without running a frame, and returning to Idle lifts the block at once.
  walker.BlockingMovementStates = {MovementStates::Attacking};
  hero.MovementState->ChangeState(MovementStates::Attacking);
  EXPECT_FALSE(walker.AbilityAuthorized());
  hero.MovementState->ChangeState(MovementStates::Idle);
  EXPECT_TRUE(walker.AbilityAuthorized());
  walker.AbilityPermitted = false;
  EXPECT_FALSE(walker.AbilityAuthorized());
  EXPECT_FALSE(walker.CheckMoveConditions());
}

TEST_F(Walking, AirWalkerMovesInTheVerticalPlaneAndKeepsDepthSpeed) {
  SceneObject& o = engine.CreateSceneObject("Bird");
  o.GetTransform().SetPosition({0, 10, 0});
  Character& bird = o.AddComponent<Character>();
  bird.CharacterType = Character::CharacterTypes::Player;
  o.AddComponent<CharacterMover>();
  auto& controller = o.AddComponent<KVCharacterController>();
  // Without gravity the vertical speed can come only from the flyer, which allows the exact
  // comparisons below.
  controller.SetGravity({0, 0, 0});
  auto& flyer = o.AddComponent<CharacterAirMovement>();
  ASSERT_EQ(bird.FindAbility<CharacterAirMovement>(), &flyer);
  // The lookup goes by type: the air variant must not be returned as the ground walker.
  EXPECT_EQ(bird.FindAbility<CharacterMovement>(), nullptr);

  // The speed of 2 in z stands for the depth the flyer must leave alone. It writes x and y only,
  // so the velocity becomes (0, 10, 2) with the key held and (0, 0, 2) after release.
  controller.SetVelocity({0, 0, 2});
  input.QueueKey(Key::UpArrow, true);
  Frames(1);
  EXPECT_EQ(bird.MovementState->CurrentState(), MovementStates::Walking) << "no ground needed";
  EXPECT_EQ(controller.Velocity(), Vector3(0, 10, 2));
  input.QueueKey(Key::UpArrow, false);
  Frames(1);
  EXPECT_EQ(bird.MovementState->CurrentState(), MovementStates::Idle);
  EXPECT_EQ(controller.Velocity(), Vector3(0, 0, 2));
}

}  // namespace
}  // namespace CharacterTests
