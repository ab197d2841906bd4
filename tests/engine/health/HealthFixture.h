/*
 * Provides an engine, blocks to hurt and recorders of what a Health calls. A test makes a block
 * with MakeBlock, adjusts its fields, runs a frame so that the Health starts, and then damages it
 * through Hit or a damager while a HealthWatch keeps the journal. The two fakes are components
 * that implement the link interfaces, so they can sit on a scene object in place of real ones and
 * be inspected through their public fields.
 */
#pragma once
// Shared scene pieces for the health and contact-damage tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/KVDamageTakenEvent.h"
#include "engine/health/CharacterLinks.h"
#include "engine/health/Health.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "support/EventRecorder.h"

namespace HealthTests {

// Records every delegate call of a Health, in order.
struct HealthWatch {
  // The handlers capture this: keep the watch in place, and alive for as long as the Health may
  // call its delegates.
  explicit HealthWatch(Korvane::Engine::Health& health) {
    health.OnHit.Add([this](float damage, float invincibility) {
      journal.push_back("hit");
      hits.push_back(damage);
      lastInvincibility = invincibility;
    });
    health.OnHitZero.Add([this] { journal.push_back("zero"); });
    health.OnDeath.Add([this] { journal.push_back("death"); });
    health.OnRevive.Add([this] { journal.push_back("revive"); });
  }
  int Count(const std::string& what) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), what));
  }
  std::vector<std::string> journal;
  std::vector<float> hits;
  // Stays at -1 until the first OnHit, which tells "no hit yet" from a hit with 0 invincibility.
  float lastInvincibility = -1.0f;
};

// A character stand-in: what Health reads and changes on a character.
class FakeCharacter : public Platform::Component, public Korvane::Engine::KVCharacterLink {
 public:
  Platform::Ref<Korvane::Engine::Character> GetLinkedCharacter() override { return {}; }
  Platform::SceneObject* GetCharacterModel() override { return model; }
  Platform::Animator* GetCharacterAnimator() override { return nullptr; }
  bool IsPlayerCharacter() const override { return player; }
  std::uint32_t GetOpponentLayerMask() const override { return opponents; }
  void SetConditionDead() override { condition = "Dead"; }
  void SetConditionNormal() override { condition = "Normal"; }

  bool player = false;
  // A layer mask; 0 means that no layer is an opponent.
  std::uint32_t opponents = 0;
  Platform::SceneObject* model = nullptr;
  std::string condition = "Normal";
};

class FakeController : public Platform::Component, public Korvane::Engine::KVControllerLink {
 public:
  void CollisionsOff() override { collisions = false; }
  void CollisionsOn() override { collisions = true; }
  bool collisions = true;
};

inline const Platform::Color kBlockColor{0.2f, 0.4f, 0.6f, 1.0f};

class HealthTest : public ::testing::Test {
 protected:
  // The time scale is static and outlives the engine, so a test that changes it would otherwise
  // slow or stop the next one.
  void TearDown() override { Platform::Time::SetTimeScale(1.0f); }

  // A block: a renderer whose material has "_BaseColor", then a Health (not started yet).
  Korvane::Engine::Health& MakeBlock(const std::string& name = "block") {
    Platform::SceneObject& object = engine.CreateSceneObject(name);
    auto& renderer = object.AddComponent<Platform::MeshRenderer>();
    // Each block gets a material of its own, so a colour change on one does not show on another.
    auto material = std::make_shared<Platform::Material>();
    material->SetMainColor(kBlockColor);
    renderer.SetMaterial(material);
    return object.AddComponent<Korvane::Engine::Health>();
  }
  static Platform::Color ColorOf(Korvane::Engine::Health& health) {
    // Goes through the Health's own renderer link, which must be set before this is called.
    return health.MeshRenderer->GetMaterial().GetMainColor();
  }
  static void Hit(Korvane::Engine::Health& health, int damage, float invincibility = 0.0f) {
    // One value serves as both time arguments, the second argument stays empty, and the hit always
    // points along +x.
    health.Damage(damage, {}, invincibility, invincibility, {1.0f, 0.0f, 0.0f});
  }

  Platform::Engine engine{Platform::EngineSettings{0.1f, 0}};
};

}  // namespace HealthTests
