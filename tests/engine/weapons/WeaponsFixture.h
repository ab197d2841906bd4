#pragma once
// A small arena for weapon scenarios: a headless engine with physics, characters, walls and a
// pooled projectile weapon, each built in code. Layers follow the kit's table (9 player,
// 12 projectiles, 13 enemies) with walls on 8.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/characters/Character.h"
#include "engine/health/DamageOnTouch.h"
#include "engine/health/Health.h"
#include "engine/weapons/Projectile.h"
#include "engine/weapons/ProjectileWeapon.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "tools/pooling/KVSimpleObjectPooler.h"

namespace WeaponsTest {

constexpr int kWallLayer = 8;
constexpr int kPlayerLayer = 9;
constexpr int kProjectileLayer = 12;
constexpr int kEnemyLayer = 13;

class Arena : public ::testing::Test {
 protected:
  Arena() {
    Platform::Layers::ResetToDefaults();
    engine.SetFrameTime(Platform::Time::FixedStep());
  }
  ~Arena() override { Platform::Layers::ResetToDefaults(); }

  // A static box (no body) on `layer`, optionally with hit points.
  Platform::SceneObject& Box(const std::string& name, Platform::Vector3 position, Platform::Vector3 size,
                             int layer, int hitPoints = 0) {
    Platform::SceneObject& box = engine.CreateSceneObject(name);
    box.SetLayer(layer);
    box.GetTransform().SetPosition(position);
    box.AddComponent<Platform::BoxShape>().SetSize(size);
    if (hitPoints > 0) {
      auto& health = box.AddComponent<Korvane::Engine::Health>();
      health.InitialHealth = hitPoints;
      health.MaximumHealth = hitPoints;
    }
    return box;
  }

  // A character with hit points and a 1-unit box, standing at `position`.
  Korvane::Engine::Character& Fighter(const std::string& name, Platform::Vector3 position, int layer,
                                      std::uint32_t opponents, int hitPoints = 100) {
    Platform::SceneObject& object = engine.CreateSceneObject(name);
    object.SetLayer(layer);
    object.GetTransform().SetPosition(position);
    auto& character = object.AddComponent<Korvane::Engine::Character>();
    character.OpponentLayerMask = opponents;
    object.AddComponent<Platform::BoxShape>();
    auto& health = object.AddComponent<Korvane::Engine::Health>();
    health.InitialHealth = hitPoints;
    health.MaximumHealth = hitPoints;
    return character;
  }

  // A projectile template: a small trigger box on a kinematic body, its damage and the projectile.
  std::shared_ptr<Platform::Template> Bullet(float speed, std::uint32_t targets, int damage = 5) {
    std::vector<std::unique_ptr<Platform::SceneObject>> objects;
    objects.push_back(engine.CreateTemplateObject("Bullet"));
    Platform::SceneObject& bullet = *objects[0];
    bullet.SetLayer(kProjectileLayer);
    auto& shape = bullet.AddComponent<Platform::BoxShape>();
    shape.SetSize({0.2f, 0.2f, 0.2f});
    shape.SetTrigger(true);
    bullet.AddComponent<Platform::PhysicsBody>().SetKinematic(true);
    auto& hurt = bullet.AddComponent<Korvane::Engine::DamageOnTouch>();
    hurt.TargetLayerMask = targets;
    hurt.DamageCaused = damage;
    hurt.InvincibilityDuration = 0.0f;
    auto& projectile = bullet.AddComponent<Korvane::Engine::Projectile>();
    projectile.Speed = speed;
    projectile.Direction = {1.0f, 0.0f, 0.0f};
    return std::make_shared<Platform::Template>(std::move(objects));
  }

  // A projectile weapon with a pool of `poolSize` clones of `bullet`, initialised and facing +x.
  Korvane::Engine::ProjectileWeapon& Gun(std::shared_ptr<Platform::Template> bullet,
                                         Platform::Vector3 position, int poolSize = 4,
                                         Korvane::Engine::Character* owner = nullptr) {
    Platform::SceneObject& object = engine.CreateSceneObject("Gun");
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetRotation(Platform::Quaternion::LookRotation({1.0f, 0.0f, 0.0f}));
    auto& pooler = object.AddComponent<Korvane::Tools::KVSimpleObjectPooler>();
    pooler.GameObjectToPool = std::move(bullet);
    pooler.PoolSize = poolSize;
    pooler.FillObjectPool();
    auto& gun = object.AddComponent<Korvane::Engine::ProjectileWeapon>();
    gun.RandomSpread = false;
    gun.TimeBetweenUses = 0.0f;
    gun.SetOwner(owner, nullptr);
    gun.Initialization();
    return gun;
  }

  // Every clone of the gun's pool that carries a projectile.
  static std::vector<Korvane::Engine::Projectile*> Pool(Korvane::Engine::ProjectileWeapon& gun) {
    std::vector<Korvane::Engine::Projectile*> out;
    for (const auto& clone : gun.ObjectPooler->GetPooledGameObjects()) {
      if (clone) out.push_back(clone->GetComponent<Korvane::Engine::Projectile>());
    }
    return out;
  }

  static int Health(Platform::SceneObject& object) {
    return object.GetComponent<Korvane::Engine::Health>()->CurrentHealth;
  }

  Platform::Engine engine;
  Platform::PhysicsWorld& world = Platform::PhysicsWorld::Of(engine);
};

}  // namespace WeaponsTest
