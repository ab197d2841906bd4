#pragma once
// Projectile: a pooled object that flies by itself, damages through the DamageOnTouch on its own
// object, ignores its shooter for a short while and goes back to its pool (deactivates) on its
// first hit or when its LifeTime ends.
//
// Movement: every physics step it travels Direction * Speed / 10 * step (the speed value is ten
// times the distance per second: the default 200 covers 20 units a second), then Speed grows by
// Acceleration * step. The step is swept: its collision shape (box, sphere, or a point without one)
// is cast along the way against the solid shapes of the layers its damage targets, so a fast
// projectile stops at the first one it reaches, however thin, and its damage decides there. A shape
// it starts inside (a target standing on the muzzle) is touched before the sweep. A shape
// the damage does not take (its shooter during the immunity, an ignored layer) is passed through.
// A kinematic body on the object is moved with MovePosition; without one the object is translated.
//
// Every flight starts clean: when it is taken from the pool again (the first of SetWeapon,
// SetOwner, SetDamage, SetDirection or OnEnable after a return) it forgets its last weapon, owner,
// ignore list, direction, immunity and the damage settings its shooter gave it, and when it leaves
// the pool (OnEnable) its speed and scale are the template's. A flight's settings outlive its
// return, so the hit that sends it back is dealt with the flight's damage and the weapon hears of
// the damageable hit and the kill that follow it.
//
// Hooks: OnCreate finds the damage component, collider and body and follows the damage's reports
// (until OnDestroy); OnEnable runs Initialization and starts the immunity; OnPhysicsStep moves;
// OnDisable marks it returned. Derived classes call the base.

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "tools/pooling/KVPoolableObject.h"

namespace Platform {
class BoxShape;
class CollisionShape;
class PhysicsBody;
class SceneObject;
struct RaycastHit;
}  // namespace Platform

namespace Korvane::Engine {

class DamageOnTouch;
class Health;
class Weapon;

class Projectile : public Tools::KVPoolableObject {
 public:
  // ---- Editor fields ------------------------------------------------------------------------
  /// Take the spawner's rotation.
  bool FaceDirection = true;
  /// Current speed value: ten times the distance per second.
  float Speed = 200.0f;
  /// Added to Speed per second.
  float Acceleration = 0.0f;
  /// Flight direction (world space).
  Platform::Vector3 Direction{0.0f, 0.0f, 1.0f};
  /// The spawner may set Direction.
  bool DirectionCanBeChangedBySpawner = true;
  /// Seconds after leaving the pool during which the shooter is not hit.
  float InitialInvulnerabilityDuration = 0.0f;
  /// May hurt its shooter (once the immunity is over).
  bool DamageOwner = false;
  /// Deactivate at once when spawned inside something on SpawnSecurityCheckLayerMask.
  bool SpawnSecurityCheck = false;
  std::uint32_t SpawnSecurityCheckLayerMask = 0;

  // ---- Operations ---------------------------------------------------------------------------
  /// Starts the immunity: the damage ignores only the weapon owner's object, for
  /// InitialInvulnerabilityDuration seconds of game time; after it, the owner stays ignored unless
  /// DamageOwner. Needs a damage component and a weapon.
  virtual void InitialInvulnerability();
  /// Speed and local scale back to the template's; the spawn check.
  virtual void Initialization();
  /// With SpawnSecurityCheck and a box collider: deactivates when a box whose half extents are the
  /// collider's full bounds size overlaps, or cast one unit forward meets, a solid shape on
  /// SpawnSecurityCheckLayerMask.
  virtual void CheckForCollider();
  /// One physics step of flight (swept), then the acceleration.
  virtual void Movement();
  /// Direction (when the spawner may change it) and, when FaceDirection, the rotation.
  virtual void SetDirection(Platform::Vector3 newDirection, Platform::Quaternion newRotation);
  virtual void SetWeapon(Weapon* newWeapon);
  /// The shooter: owner of the damage, and ignored by it unless DamageOwner.
  virtual void SetOwner(Platform::SceneObject* newOwner);
  virtual void SetDamage(std::int32_t newDamage);
  /// The damage hit something: tells the weapon, then back to the pool.
  virtual void OnHit();
  virtual void OnHitDamageable();
  virtual void OnHitNonDamageable();
  virtual void OnKill();

  /// The weapon that fired it and its shooter (empty in the pool).
  Weapon* GetWeapon() const;
  Platform::SceneObject* GetOwner() const;
  /// Displacement of the last physics step.
  Platform::Vector3 GetMovement() const { return _movement; }
  /// True while the immunity keeps the shooter out of reach.
  bool IsInitiallyInvulnerable() const;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPhysicsStep() override;

  Platform::Ref<Weapon> _weapon;
  Platform::Ref<Platform::SceneObject> _owner;
  Platform::Vector3 _movement;
  float _initialSpeed = 0.0f;
  Platform::Ref<DamageOnTouch> _damageOnTouch;
  Platform::Ref<Health> _health;
  Platform::Ref<Platform::BoxShape> _collider;
  Platform::Vector3 _initialLocalScale{1.0f, 1.0f, 1.0f};
  Platform::Ref<Platform::PhysicsBody> _rigidbody;

 private:
  // The first call after a return to the pool forgets the last flight (see the class comment).
  void TakeFromPool();
  // Ends the immunity once its time is up.
  void UpdateInvulnerability();
  // Casts the projectile's shape from `from` along `direction` over `distance`.
  bool Cast(Platform::Vector3 from, Platform::Vector3 direction, float distance, std::uint32_t mask,
            Platform::RaycastHit& hit) const;
  // Lets the damage touch every shape on `mask` the projectile overlaps at `at`; true when one
  // took it (it is back in its pool).
  bool TouchOverlaps(Platform::Vector3 at, std::uint32_t mask);
  // The layers a sweep looks at: those the damage targets and this layer's collision matrix allows.
  std::uint32_t SweepMask() const;
  void MoveTo(Platform::Vector3 position, bool teleport);

  Platform::Ref<Platform::CollisionShape> _sweptShape;
  std::vector<Platform::CollisionShape*> _overlaps;
  Platform::Vector3 _initialDirection{0.0f, 0.0f, 1.0f};
  // The damage settings of the template, restored when the projectile is taken again.
  std::uint32_t _initialTargetLayerMask = 0;
  std::int32_t _initialDamageCaused = 0;
  double _invulnerableUntil = -1.0;
  bool _invulnerable = false;
  bool _returned = false;
};

}  // namespace Korvane::Engine
