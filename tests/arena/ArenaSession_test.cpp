// The shipped arena played headless with fixed seeds, as the app's play mode runs it: the scene
// loads cleanly, the round ends in "won" or "lost" with the characters reacting, the scripted player
// fights only through the keyboard, and one seed gives one run.

#include "arena/ArenaSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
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
  for (SceneObject* enemy : referee->LivingEnemies()) Kill(enemy);
  ASSERT_TRUE(arena.RunUntilResult(1.0));
  EXPECT_STREQ(referee->ResultName(), "won");
  EXPECT_EQ(arena.Stats().enemiesDefeated, arena.Stats().enemies);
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

}  // namespace
