#pragma once
// Health: the hit points of anything that can be damaged (the ball game's blocks, characters).
// It decides whether a hit counts, lowers the hit points, reports the hit on its delegates and as a
// KVDamageTakenEvent, grants invincibility, flashes the model's "_BaseColor", and at zero runs the
// death sequence; it also heals, sets, resets and revives.
//
// Hooks: OnStart runs Initialization then InitializeMeshColor; OnEnable restores InitialHealth and
// vulnerability; OnDisable cancels a pending delayed DestroyObject. Derived classes call the base
// hook first.

#include <cstdint>

#include "engine/health/CharacterLinks.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "tools/health/KVHealthSource.h"

namespace Platform {
class Animator;
class CollisionShape;
}  // namespace Platform

namespace Korvane::Engine {

class Health : public Tools::KVHealthSource {
 public:
  /// (damage absorbed, invincibility duration of the hit).
  using OnHitDelegate = Platform::Delegate<float, float>;
  using OnHitZeroDelegate = Platform::Delegate<>;
  using OnReviveDelegate = Platform::Delegate<>;
  using OnDeathDelegate = Platform::Delegate<>;

  // ---- Editor fields ------------------------------------------------------------------------
  /// Hit points now; set from InitialHealth when enabled and at initialisation.
  std::int32_t CurrentHealth = 0;
  /// True during invincibility after a hit and after death: hits are refused.
  bool TemporaryInvulnerable = false;
  std::int32_t InitialHealth = 10;
  /// Cap for healing and setting; reported as the event's MaxHealth.
  std::int32_t MaximumHealth = 10;
  /// Refuses every hit.
  bool Invulnerable = false;
  bool FlickerMeshOnHit = true;
  Platform::Color FlickerColor{1.0f, 0.078431375f, 0.078431375f, 1.0f};
  /// Seconds; both the flash period and the flash duration.
  float FlickerDuration = 0.1f;
  bool ImmuneToKnockback = false;  // configuration only
  /// Deactivate the scene object after death.
  bool DestroyOnDeath = true;
  /// Seconds between death and leaving play.
  float DelayBeforeDestruction = 0.0f;
  bool CollisionsOffOnDeath = true;
  std::int32_t PointsWhenDestroyed = 0;  // configuration only
  bool VibrateOnDeath = false;
  /// On revival, move back to the position stored at initialisation.
  bool RespawnAtInitialLocation = false;
  bool ApplyDeathForce = true;                // configuration only
  Platform::Vector2 DeathForce{0.0f, 10.0f};  // configuration only
  bool ResetForcesOnDeath = false;            // configuration only
  /// The model whose material colour is flashed; found at initialisation when empty.
  Platform::Ref<Platform::MeshRenderer> MeshRenderer;

  /// Damage of the last accepted hit.
  std::int32_t LastDamage = 0;
  /// Direction passed with the last accepted hit.
  Platform::Vector3 LastDamageDirection;

  /// Every accepted hit, with the damage actually absorbed (at most the hit points before it).
  OnHitDelegate OnHit;
  /// Every refused hit (no damage, or invulnerable).
  OnHitZeroDelegate OnHitZero;
  /// End of Revive.
  OnReviveDelegate OnRevive;
  /// Inside Kill.
  OnDeathDelegate OnDeath;

  // ---- Operations ---------------------------------------------------------------------------
  /// Finds the optional collaborators and the renderer, stores the position, restores the hit points.
  virtual void Initialization();
  virtual void StoreInitialPosition();
  /// Stores the material's "_BaseColor" as the colour flashes return to.
  virtual void InitializeMeshColor();
  /// Puts the stored colour back on the material.
  virtual void ResetMeshColor();
  /// Applies a hit. flickerDuration is not used (the flash uses FlickerDuration);
  /// invincibilityDuration is in seconds of game time. instigator may be empty.
  virtual void Damage(std::int32_t damage, Platform::Ref<Platform::SceneObject> instigator,
                      float flickerDuration, float invincibilityDuration, Platform::Vector3 damageDirection);
  /// The death sequence.
  virtual void Kill();
  /// Brings a dead object back (after initialisation only), cancelling a pending delayed
  /// DestroyObject.
  virtual void Revive();
  /// Deactivates the scene object when DestroyOnDeath (it stays in the scene, inactive).
  virtual void DestroyObject();
  /// Heals by `health`, capped at MaximumHealth.
  virtual void GetHealth(std::int32_t health, Platform::Ref<Platform::SceneObject> instigator);
  /// Sets the hit points, capped at MaximumHealth (no lower bound).
  virtual void SetHealth(std::int32_t newHealth, Platform::Ref<Platform::SceneObject> instigator);
  virtual void ResetHealthToMaxHealth();
  /// Hook for health displays; does nothing here.
  virtual void UpdateHealthBar(bool show);
  /// TemporaryInvulnerable = true.
  virtual void DamageDisabled();
  /// TemporaryInvulnerable = false.
  virtual void DamageEnabled();
  /// A routine that waits `delay` seconds of game time, then clears TemporaryInvulnerable.
  virtual Platform::Routine DamageEnabled(float delay);

  /// CurrentHealth, for the health displays.
  float GetCurrentHealthPoints() const override { return static_cast<float>(CurrentHealth); }
  /// OnHit, for the health displays.
  HitDelegate& GetHitDelegate() override { return OnHit; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  // Optional collaborators found at initialisation; empty once their component is gone.
  KVCharacterLink* FoundCharacter() const;
  KVControllerLink* FoundController() const;

 private:
  void InitializeAnimator();
  void SetAnimatorTrigger(const char* name);
  void SetCollisionShapeEnabled(bool enabled);

  Platform::Vector3 _initialPosition;
  Platform::Color _initialColor;
  LinkedComponent<KVCharacterLink> _character;
  LinkedComponent<KVControllerLink> _controller;
  Platform::Ref<Platform::CollisionShape> _collisionShape;
  Platform::Ref<Platform::Animator> _animator;
  bool _initialized = false;
  // Counts Kill calls, so a hit can tell whether a nested hit has run the death already.
  std::uint32_t _deaths = 0;
};

}  // namespace Korvane::Engine
