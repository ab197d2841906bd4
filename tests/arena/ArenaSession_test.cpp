// The shipped arena played headless with fixed seeds, as the app's play mode runs it: the scene
// loads cleanly, the round ends in "won" or "lost" with the characters reacting, the scripted player
// fights only through the keyboard, and one seed gives one run.

#include "arena/ArenaSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "arena/ArenaAutoplayer.h"
#include "arena/ArenaReferee.h"
#include "engine/characters/Character.h"
#include "engine/health/Health.h"
#include "engine/weapons/Projectile.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/DataFiles.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/TextLabel.h"
#include "support/TempDataDir.h"
#include "tools/ai/AIBrain.h"

namespace {

using Korvane::Engine::Health;
using Korvane::Tools::AIBrain;
using Platform::SceneObject;

ArenaSession::Options Seeded(std::uint32_t seed, bool autoplay = false) {
  ArenaSession::Options options;
  options.seed = seed;
  options.autoplay = autoplay;
  return options;
}

void Kill(SceneObject* character) {
  ASSERT_NE(character, nullptr);
  Health* health = character->GetComponent<Health>();
  ASSERT_NE(health, nullptr) << character->GetName();
  // A blow past its hit points: the death a fight gives, through the health's own sequence.
  health->Damage(health->MaximumHealth * 10, {}, 0.0f, 0.0f, {});
  ASSERT_LE(health->CurrentHealth, 0) << character->GetName();
}

std::vector<AIBrain*> Brains(ArenaSession& arena) {
  std::vector<AIBrain*> brains;
  arena.GetEngine().FindObjectsOfType<AIBrain>(brains, /*includeInactive=*/true);
  return brains;
}

TEST(ArenaSession, TheSceneAndEveryArenaTemplateLoadWithoutAProblem) {
  Platform::LogCapture log;
  ArenaSession arena(Seeded(1));
  ASSERT_TRUE(arena.IsLoaded());
  arena.RunFrame();
  // Templates the scene reaches only through pools or weapons are read here too.
  int templates = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(Platform::AssetLibrary::DefaultRoot() / "templates")) {
    const std::string name = entry.path().stem().string();
    if (name.rfind("Arena", 0) != 0) continue;
    ++templates;
    EXPECT_NE(Platform::GetAssets(arena.GetEngine()).GetTemplate(name), nullptr) << name;
  }
  EXPECT_GE(templates, 5);
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u) << log.Entries().front().message;
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u) << log.Entries().front().message;

  ArenaStats start = arena.Stats();
  EXPECT_EQ(start.result, "none");
  EXPECT_GE(start.enemies, 3);
  EXPECT_EQ(start.enemiesLeft, start.enemies);
  EXPECT_GT(start.playerHealth, 0);
}

TEST(ArenaSession, ThePoolsHoldTheirBulletsInactiveAtStart) {
  ArenaSession arena(Seeded(1));
  ASSERT_TRUE(arena.IsLoaded());
  arena.RunFrame();
  std::vector<Korvane::Engine::Projectile*> bullets;
  arena.GetEngine().FindObjectsOfType<Korvane::Engine::Projectile>(bullets, /*includeInactive=*/true);
  ASSERT_FALSE(bullets.empty()) << "the guns pool their bullets up front";
  for (auto* bullet : bullets) EXPECT_FALSE(bullet->GetSceneObject().IsActiveInHierarchy());
}

TEST(ArenaSession, KillingEveryEnemyWinsTheRoundAndTheScriptedPlayerRestartsIt) {
  ArenaSession arena(Seeded(2, true), /*restartAfterResult=*/true);
  ASSERT_TRUE(arena.IsLoaded());
  arena.RunFrame();
  ArenaReferee* referee = arena.GetReferee();
  // Wave after wave, each bigger than the one before, until the last is beaten.
  ASSERT_GE(referee->WaveCount(), 3);
  int lastSize = 0;
  int points = 0;
  for (int wave = 1; wave <= referee->WaveCount(); ++wave) {
    ASSERT_EQ(referee->Wave(), wave);
    const std::vector<SceneObject*> enemies = referee->LivingEnemies();
    EXPECT_GT(static_cast<int>(enemies.size()), lastSize) << "wave " << wave;
    lastSize = static_cast<int>(enemies.size());
    for (const ArenaSpawn& spawn : referee->Waves[static_cast<std::size_t>(wave - 1)].Enemies)
      points += spawn.Points;
    for (SceneObject* enemy : enemies) Kill(enemy);
    arena.RunUntilResult(referee->WaveDelay + 0.5);
  }
  EXPECT_STREQ(referee->ResultName(), "won");
  EXPECT_EQ(arena.Stats().enemiesDefeated, arena.Stats().enemies);
  EXPECT_EQ(referee->Score(), points + referee->WaveCount() * referee->WaveBonus);
  // No brain thinks on: the beaten enemies have left play, and the winner stops and cheers.
  for (AIBrain* brain : Brains(arena))
    EXPECT_FALSE(brain->IsEnabled() && brain->GetSceneObject().IsActiveInHierarchy())
        << brain->GetSceneObject().GetName();
  auto* winner = referee->GetPlayer()->GetComponent<Korvane::Engine::Character>();
  ASSERT_NE(winner, nullptr);
  EXPECT_EQ(winner->ConditionState->CurrentState(), Korvane::Engine::Character::ConditionStates::Won);

  // The restart key, pressed once the result has shown: a fresh round, every enemy back.
  arena.RunUntil(arena.Stats().gameSeconds + 3.0);
  EXPECT_GE(arena.GetAutoplayer()->RestartPresses(), 1);
  ArenaStats again = arena.Stats();
  EXPECT_EQ(again.result, "none");
  EXPECT_EQ(again.rounds, 1);
  EXPECT_EQ(again.enemiesLeft, again.enemies);
  EXPECT_EQ(again.wave, 1);
  EXPECT_EQ(again.score, 0);
}

TEST(ArenaSession, ADeadPlayerLosesAndCanNeitherMoveNorShoot) {
  ArenaSession arena(Seeded(3));
  ASSERT_TRUE(arena.IsLoaded());
  arena.RunFrame();
  ArenaReferee* referee = arena.GetReferee();
  SceneObject* player = referee->GetPlayer();
  Kill(player);
  ASSERT_TRUE(arena.RunUntilResult(1.0));
  EXPECT_STREQ(referee->ResultName(), "lost");
  EXPECT_EQ(arena.Stats().playerHealth, 0);
  // The enemies stop thinking once they have won.
  for (SceneObject* enemy : referee->LivingEnemies()) {
    ASSERT_NE(enemy->GetComponent<AIBrain>(), nullptr);
    EXPECT_FALSE(enemy->GetComponent<AIBrain>()->IsEnabled()) << enemy->GetName();
  }

  // Walking and fire keys held for a second (past the restart delay the fire key would restart,
  // so the key that fires is held from before it and never pressed again).
  Platform::InputSystem& input = *Platform::InputSystem::Current();
  input.QueueKey(Platform::Key::RightArrow, true);
  input.QueueKey(Platform::Key::Space, true);
  arena.RunFrame();
  const Platform::Vector3 before = player->GetTransform().GetPosition();
  const int shots = referee->ShotsFired();
  for (int i = 0; i < 50; ++i) arena.RunFrame();
  EXPECT_NEAR(player->GetTransform().GetPosition().x, before.x, 0.01f);
  EXPECT_EQ(referee->ShotsFired(), shots);
  std::vector<Korvane::Engine::Projectile*> bullets;
  arena.GetEngine().FindObjectsOfType<Korvane::Engine::Projectile>(bullets);
  int playerBullets = 0;
  for (auto* bullet : bullets)
    playerBullets += bullet->GetSceneObject().GetName().find("Enemy") == std::string::npos;
  EXPECT_EQ(playerBullets, 0) << "no bullet of the player's flies";
}

TEST(ArenaSession, WithoutTheScriptedPlayerThePlayerStandsStill) {
  ArenaSession arena(Seeded(4));
  ASSERT_TRUE(arena.IsLoaded());
  arena.RunFrame();
  SceneObject* player = arena.GetReferee()->GetPlayer();
  const float x = player->GetTransform().GetPosition().x;
  arena.RunUntil(2.0);
  EXPECT_NEAR(player->GetTransform().GetPosition().x, x, 0.05f);
  EXPECT_EQ(arena.Stats().shotsFired, 0);
}

TEST(ArenaSession, TheScriptedPlayerWalksUpFacesAndShootsThroughTheKeyboard) {
  ArenaSession arena(Seeded(5, true));
  ASSERT_TRUE(arena.IsLoaded());
  arena.RunFrame();
  ArenaAutoplayer* autoplayer = arena.GetAutoplayer();
  ASSERT_NE(autoplayer, nullptr);
  SceneObject* player = arena.GetReferee()->GetPlayer();
  const float startX = player->GetTransform().GetPosition().x;
  bool walked = false, fired = false;
  for (int frame = 0; frame < 600 && arena.Stats().hits == 0; ++frame) {
    arena.RunFrame();
    walked |= autoplayer->CurrentActivity() == ArenaAutoplayer::Activity::Walking;
    if (autoplayer->CurrentActivity() == ArenaAutoplayer::Activity::Firing) {
      fired = true;
      // It fires only facing its target.
      const float dx =
          autoplayer->Target()->GetTransform().GetPosition().x - player->GetTransform().GetPosition().x;
      EXPECT_GT(dx * player->GetTransform().Forward().x, 0.0f);
    }
  }
  EXPECT_TRUE(walked);
  EXPECT_TRUE(fired);
  EXPECT_NE(player->GetTransform().GetPosition().x, startX);
  EXPECT_GT(arena.Stats().shotsFired, 0);
  EXPECT_GT(arena.Stats().hits, 0) << "its shots land";

  // Switched off, it lets go of every key: the player stops.
  autoplayer->SetEnabled(false);
  arena.RunFrame();
  EXPECT_FALSE(Platform::InputSystem::Current()->IsKeyDown(Platform::Key::RightArrow));
  EXPECT_FALSE(Platform::InputSystem::Current()->IsKeyDown(Platform::Key::LeftArrow));
  EXPECT_FALSE(Platform::InputSystem::Current()->IsKeyDown(Platform::Key::Space));
}

TEST(ArenaSession, TwoRunsWithOneSeedEndInTheSameState) {
  auto run = [] {
    ArenaSession arena(Seeded(9, true));
    arena.RunUntil(15.0);
    std::string state;
    std::vector<SceneObject*> characters = arena.GetReferee()->LivingEnemies();
    characters.push_back(arena.GetReferee()->GetPlayer());
    for (SceneObject* c : characters) {
      const Platform::Vector3 p = c->GetTransform().GetPosition();
      state += c->GetName() + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "; ";
    }
    ArenaStats s = arena.Finish();
    return state + s.result + " " + std::to_string(s.playerHealth) + " " + std::to_string(s.enemiesLeft) +
           " " + std::to_string(s.shotsFired) + " " + std::to_string(s.hits);
  };
  const std::string first = run();
  EXPECT_EQ(run(), first);
}

// The turret's last salvo is in flight when the round is won: nothing of it, nor anything else,
// hurts anyone once the round is over.
TEST(ArenaSession, NothingHurtsAnyoneAfterTheRoundEnds) {
  ArenaSession arena(Seeded(3));
  ASSERT_TRUE(arena.IsLoaded());
  arena.RunFrame();
  ArenaReferee* referee = arena.GetReferee();
  referee->Waves.resize(1);  // one wave: the turret's death ends the round
  SceneObject* turret = nullptr;
  for (SceneObject* enemy : referee->LivingEnemies()) {
    if (enemy->GetName().find("Turret") != std::string::npos) {
      turret = enemy;
    } else {
      Kill(enemy);
    }
  }
  ASSERT_NE(turret, nullptr);
  SceneObject* player = referee->GetPlayer();
  player->GetTransform().SetPosition({2, 1, 0});  // in the turret's sight, far enough for a flight
  auto inFlight = [&] {
    std::vector<Korvane::Engine::Projectile*> bullets;
    arena.GetEngine().FindObjectsOfType<Korvane::Engine::Projectile>(bullets);
    return bullets.size();
  };
  for (int frame = 0; frame < 600 && inFlight() == 0; ++frame) arena.RunFrame();
  ASSERT_GT(inFlight(), 0u) << "the turret fires";
  Kill(turret);
  ASSERT_TRUE(arena.RunUntilResult(1.0));
  EXPECT_STREQ(referee->ResultName(), "won");
  const int health = referee->PlayerHealth();
  arena.RunUntil(arena.Stats().gameSeconds + 5.0);
  EXPECT_EQ(referee->PlayerHealth(), health);
  EXPECT_EQ(inFlight(), 0u);
}

// Any key, controller button or tap starts a new round once the result has shown, and the text
// says so; a button held from the fight does not.
TEST(ArenaSession, AnyKeyButtonOrTapRestartsARoundOver) {
  ArenaSession arena(Seeded(6));
  ASSERT_TRUE(arena.IsLoaded());
  arena.RunFrame();
  Platform::InputSystem& input = Platform::InputSystem::Of(arena.GetEngine());
  struct Case {
    const char* what;
    std::function<void(bool)> press;
  };
  const Case cases[] = {
      {"a letter key", [&](bool down) { input.QueueKey(Platform::Key::K, down); }},
      {"a controller button",
       [&](bool down) { input.QueueGamepadButton(Platform::GamepadButton::East, down); }},
      {"a tap",
       [&](bool down) {
         input.QueuePointer(down ? Platform::PointerPhase::Down : Platform::PointerPhase::Up, {400, 300},
                            Platform::PointerSource::Touch, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    input.QueueGamepadButton(Platform::GamepadButton::South, true);  // fire, held from the fight
    arena.RunFrame();
    Kill(arena.GetReferee()->GetPlayer());
    ASSERT_TRUE(arena.RunUntilResult(1.0));
    EXPECT_NE(arena.GetReferee()->RestartText->GetText().find("any key or button, or tap"),
              std::string::npos);
    arena.RunUntil(arena.Stats().gameSeconds + 1.5);
    EXPECT_STREQ(arena.GetReferee()->ResultName(), "lost") << "a held button does not restart";
    input.QueueKey(Platform::Key::F12, true);  // a screenshot of the result
    arena.RunFrame();
    input.QueueKey(Platform::Key::F12, false);
    arena.RunFrame();
    EXPECT_STREQ(arena.GetReferee()->ResultName(), "lost") << "the program's own keys do not restart";
    c.press(true);
    arena.RunFrame();
    c.press(false);
    input.QueueGamepadButton(Platform::GamepadButton::South, false);
    arena.RunFrame();
    EXPECT_STREQ(arena.GetReferee()->ResultName(), "none");
  }
}

// A flyer sitting on the player's gun is hit by the shots that start inside it, hurts the player
// again and again while it touches, and never pins the player against the wall.
TEST(ArenaSession, AFlyerOnTheGunIsHitHurtsWhileTouchingAndPinsNobody) {
  ArenaSession arena(Seeded(7));
  ASSERT_TRUE(arena.IsLoaded());
  arena.RunFrame();
  ArenaReferee* referee = arena.GetReferee();
  SceneObject* flyer = nullptr;
  for (SceneObject* enemy : referee->LivingEnemies()) {
    if (enemy->GetName().find("Flyer") != std::string::npos) {
      flyer = enemy;
    } else {
      enemy->GetComponent<AIBrain>()->SetEnabled(false);
      enemy->GetTransform().SetPosition({14, 10, 0});  // out of the way
    }
  }
  ASSERT_NE(flyer, nullptr);
  SceneObject* player = referee->GetPlayer();
  player->GetTransform().SetPosition({-14, 1, 0});  // against the left wall, facing it
  for (int i = 0; i < 30; ++i) arena.RunFrame();
  // On the muzzle, and staying there.
  flyer->GetComponent<AIBrain>()->SetEnabled(false);
  flyer->GetTransform().SetPosition(player->GetTransform().GetPosition() +
                                    Platform::Vector3{0.7f * player->GetTransform().Forward().x, 0.25f, 0});
  Health* flyerHealth = flyer->GetComponent<Health>();
  const int flyerBefore = flyerHealth->CurrentHealth;
  const int playerBefore = referee->PlayerHealth();
  // A second and a half of the flyer staying on the player: hurt again while it touches. The
  // player walks away through it, comes back, and fires into it.
  Platform::InputSystem& input = Platform::InputSystem::Of(arena.GetEngine());
  for (int i = 0; i < 90; ++i) arena.RunFrame();
  EXPECT_LE(referee->PlayerHealth(), playerBefore - 10) << "hurt again while it touches";
  const float x = player->GetTransform().GetPosition().x;
  input.QueueKey(Platform::Key::RightArrow, true);
  for (int i = 0; i < 60; ++i) arena.RunFrame();
  input.QueueKey(Platform::Key::RightArrow, false);
  EXPECT_GT(player->GetTransform().GetPosition().x, x + 3.0f) << "not pinned";
  input.QueueKey(Platform::Key::LeftArrow, true);
  for (int i = 0; i < 5; ++i) arena.RunFrame();
  input.QueueKey(Platform::Key::LeftArrow, false);
  arena.RunFrame();
  flyer->GetTransform().SetPosition(player->GetTransform().GetPosition() +
                                    Platform::Vector3{0.7f * player->GetTransform().Forward().x, 0.25f, 0});
  input.QueueKey(Platform::Key::Space, true);
  for (int i = 0; i < 20; ++i) arena.RunFrame();
  input.QueueKey(Platform::Key::Space, false);
  EXPECT_LT(flyerHealth->CurrentHealth, flyerBefore) << "shots born inside it hit it";
}

// The score of a round beyond the best is kept in the game's own file, and the next session
// starts from it; ten seeds of autoplay end in more than one way.
TEST(ArenaSession, TheBestScoreIsKeptAndSeedsPlayDifferently) {
  TestSupport::TempDataDir data;
  int best = 0;
  std::set<std::string> endings;
  std::set<std::string> results;
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    ArenaSession arena(Seeded(seed, true));
    ASSERT_TRUE(arena.IsLoaded());
    arena.RunFrame();
    EXPECT_EQ(arena.GetReferee()->BestScore(), best) << "read back at the start, seed " << seed;
    arena.RunUntilResult(240.0);
    const ArenaStats s = arena.Finish();
    if (s.result != "none") best = std::max(best, s.score);  // kept when a round ends
    results.insert(s.result);
    endings.insert(s.result + " wave " + std::to_string(s.wave) + " health " +
                   std::to_string(s.playerHealth));
  }
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "KVData" / "KVSaveLoadManager" / "ZentrovanArenaScores"));
  EXPECT_EQ(results.count("won"), 1u) << "the scripted player wins some rounds";
  EXPECT_EQ(results.count("lost"), 1u) << "and loses others";
  EXPECT_GE(endings.size(), 5u);
}

}  // namespace
