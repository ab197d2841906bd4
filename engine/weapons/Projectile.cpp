#include "engine/weapons/Projectile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/characters/Character.h"
#include "engine/health/DamageOnTouch.h"
#include "engine/health/Health.h"
#include "engine/weapons/Weapon.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SphereShape.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

namespace Korvane::Engine {

namespace {

using Platform::Vector3;

// Shapes a step may pass through (ones its damage does not take) before it stops looking.
constexpr int kMaxPassThroughsPerStep = 4;
// How far past the far side of a passed-through shape the sweep starts again.
constexpr float kPassThroughMargin = 0.001f;

// Taken per component so that a mirrored object, whose scale is negative, still gives positive
// extents to the casts.
Vector3 Abs(Vector3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float MaxComponent(Vector3 v) {
  return std::max({v.x, v.y, v.z});
}

// Distance along the ray (origin, unit direction) at which it leaves the box [lo, hi]; 0 when the
// ray never runs inside it.
float ExitDistance(Vector3 origin, Vector3 direction, Vector3 lo, Vector3 hi) {
  // The ray leaves the box at the nearest of the far planes of its axes. From x = 0 along +x, a
  // box from 2 to 5 gives t0 = 2 and t1 = 5, so the exit is 5; the other two axes add no limit.
  float exit = std::numeric_limits<float>::max();
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {direction.x, direction.y, direction.z};
  const float l[3] = {lo.x, lo.y, lo.z};
  const float h[3] = {hi.x, hi.y, hi.z};
  for (int axis = 0; axis < 3; ++axis) {
    // Along this axis the ray does not move, and dividing by its direction would give infinity or
    // NaN. It is enough to know whether the origin lies between the two planes.
    if (std::fabs(d[axis]) < 1e-8f) {
      if (o[axis] < l[axis] || o[axis] > h[axis]) return 0.0f;
      continue;
    }
    const float t0 = (l[axis] - o[axis]) / d[axis];
    const float t1 = (h[axis] - o[axis]) / d[axis];
    exit = std::min(exit, std::max(t0, t1));
  }
  // A box wholly behind the origin gives a negative distance, which becomes 0 so that the caller
  // never steps backwards.
  return std::max(exit, 0.0f);
}

}  // namespace

void Projectile::OnCreate() {
  KVPoolableObject::OnCreate();
  _initialSpeed = Speed;
  _initialDirection = Direction;
  const Platform::SceneObject& object = GetSceneObject();
  _collider.Reset(object.GetComponent<Platform::BoxShape>());
  _damageOnTouch.Reset(object.GetComponent<DamageOnTouch>());
  _health.Reset(object.GetComponent<Health>());
  _rigidbody.Reset(object.GetComponent<Platform::PhysicsBody>());
  _initialLocalScale = GetTransform().GetLocalScale();
  if (_collider) {
    _sweptShape.Reset(_collider.Get());
  } else {
    _sweptShape.Reset(object.GetComponent<Platform::SphereShape>());
  }
  if (DamageOnTouch* damage = _damageOnTouch.Get()) {
    _initialTargetLayerMask = damage->TargetLayerMask;
    _initialDamageCaused = damage->DamageCaused;
    // For the projectile's whole life, not per flight: the hit that sends it back to its pool
    // (inside the damage's OnHit) is followed, in the same contact, by the damageable and kill
    // reports the weapon must hear. Given back in OnDestroy, so a projectile destroyed on its own
    // leaves no handler behind in a damage component that outlives it.
    damage->OnKill.Add(this, &Projectile::OnKill);
    damage->OnHit.Add(this, &Projectile::OnHit);
    damage->OnHitDamageable.Add(this, &Projectile::OnHitDamageable);
    damage->OnHitNonDamageable.Add(this, &Projectile::OnHitNonDamageable);
  }
}

void Projectile::OnDestroy() {
  if (DamageOnTouch* damage = _damageOnTouch.Get()) {
    damage->OnKill.Remove(this, &Projectile::OnKill);
    damage->OnHit.Remove(this, &Projectile::OnHit);
    damage->OnHitDamageable.Remove(this, &Projectile::OnHitDamageable);
    damage->OnHitNonDamageable.Remove(this, &Projectile::OnHitNonDamageable);
  }
}

void Projectile::OnEnable() {
  KVPoolableObject::OnEnable();
  TakeFromPool();
  Initialization();
  if (InitialInvulnerabilityDuration > 0.0f) InitialInvulnerability();
}

void Projectile::OnDisable() {
  KVPoolableObject::OnDisable();
  // The flight's settings stay until the projectile is taken again: the hit that sends it back
  // (inside the damage's OnHit) is followed by the damage itself and the damageable and kill
  // reports, which must still see this flight's damage and weapon.
  _returned = true;
}

void Projectile::TakeFromPool() {
  if (!_returned) return;
  _returned = false;
  // Nothing of the last flight may reach this one, which another weapon or shooter may fire.
  _weapon.Reset();
  _owner.Reset();
  _movement = Vector3::Zero();
  Direction = _initialDirection;
  _invulnerable = false;
  if (_damageOnTouch) {
    _damageOnTouch->ClearIgnoreList();
    _damageOnTouch->Owner.Reset();
    _damageOnTouch->TargetLayerMask = _initialTargetLayerMask;
    _damageOnTouch->DamageCaused = _initialDamageCaused;
  }
}

void Projectile::Initialization() {
  // A speed or scale set before activation is lost here, so a change meant for one flight has to
  // come after it.
  Speed = _initialSpeed;
  GetTransform().SetLocalScale(_initialLocalScale);
  CheckForCollider();
}

void Projectile::CheckForCollider() {
  if (!SpawnSecurityCheck || !_collider) return;
  auto* world = Platform::PhysicsWorld::Find(GetEngine());
  if (world == nullptr) return;
  // Half extents of the collider's full bounds size: the check looks a collider's width around
  // the projectile, so a shot born against the side of a wall is caught too. A cast does not see
  // what it starts inside, so an overlap test comes first.
  const Platform::Transform& transform = GetTransform();
  const Platform::Quaternion rotation = transform.GetRotation();
  const Vector3 scale = transform.GetLossyScale();
  const Platform::Bounds bounds = _collider->GetBounds();
  const Vector3 halfExtents = bounds.Max() - bounds.Min();
  const Vector3 center = transform.GetPosition() + rotation * Vector3::Scale(_collider->GetCenter(), scale);
  bool blocked = world->OverlapBox(center, halfExtents, rotation, _overlaps, SpawnSecurityCheckLayerMask,
                                   Platform::QueryTriggers::Ignore) > 0;
  Platform::RaycastHit hit;
  blocked = blocked || world->BoxCast(center, halfExtents, transform.Forward(), hit, rotation, 1.0f,
                                      SpawnSecurityCheckLayerMask, Platform::QueryTriggers::Ignore);
  if (blocked) GetSceneObject().SetActive(false);
}

void Projectile::InitialInvulnerability() {
  if (!_damageOnTouch || !_weapon) return;
  // Drops the entry SetOwner may have made, so that the end of the immunity decides alone whether
  // the shooter can be hit.
  _damageOnTouch->ClearIgnoreList();
  if (Character* owner = _weapon->Owner.Get()) _damageOnTouch->IgnoreGameObject(owner->GetSceneObject());
  _invulnerableUntil = Platform::Time::GameTime() + InitialInvulnerabilityDuration;
  _invulnerable = true;
}

bool Projectile::IsInitiallyInvulnerable() const {
  return _invulnerable;
}

void Projectile::UpdateInvulnerability() {
  // An immunity of 0.5 s begun at 10.0 still holds in a step at 10.4 and ends in the first step at
  // 10.5 or later.
  if (!_invulnerable || Platform::Time::GameTime() < _invulnerableUntil) return;
  _invulnerable = false;
  // Without DamageOwner the shooter's entry stays in the ignore list until OnDisable clears it.
  if (!DamageOwner || !_damageOnTouch || !_weapon) return;
  if (Character* owner = _weapon->Owner.Get()) _damageOnTouch->StopIgnoringObject(owner->GetSceneObject());
}

void Projectile::OnPhysicsStep() {
  // Comes before the movement, so the sweep of this same step can already hit the shooter. The
  // acceleration comes last: with Speed 200, Acceleration 50 and a step of 0.02 s, the projectile
  // moves 0.4 units and only then reaches 201.
  UpdateInvulnerability();
  Movement();
  Speed += Acceleration * Platform::Time::FrameTime();
}

std::uint32_t Projectile::SweepMask() const {
  // A mask of 0 tells Movement to move without a sweep. Movement uses _damageOnTouch unchecked
  // after that test, so a nonzero mask must always mean that the component exists.
  if (!_damageOnTouch) return 0;
  const int layer = GetSceneObject().GetLayer();
  std::uint32_t mask = _damageOnTouch->TargetLayerMask & Platform::Layers::CollisionMask(layer);
  // A solid shape of its own would stop its own sweep where it starts.
  if (_sweptShape && !_sweptShape->IsTrigger()) mask &= ~Platform::Layers::Bit(layer);
  return mask;
}

bool Projectile::Cast(Vector3 from, Vector3 direction, float distance, std::uint32_t mask,
                      Platform::RaycastHit& hit) const {
  auto* world = Platform::PhysicsWorld::Find(GetEngine());
  if (world == nullptr) return false;
  const Platform::Transform& transform = GetTransform();
  const Platform::Quaternion rotation = transform.GetRotation();
  const Vector3 scale = Abs(transform.GetLossyScale());
  constexpr auto triggers = Platform::QueryTriggers::Ignore;
  if (_sweptShape && _sweptShape->IsEnabled()) {
    const Vector3 center =
        from + rotation * Vector3::Scale(_sweptShape->GetCenter(), transform.GetLossyScale());
    if (_collider) {
      const Vector3 halfExtents = Vector3::Scale(_collider->GetSize(), scale) * 0.5f;
      return world->BoxCast(center, halfExtents, direction, hit, rotation, distance, mask, triggers);
    }
    const auto& sphere = static_cast<const Platform::SphereShape&>(*_sweptShape);
    return world->SphereCast(center, sphere.GetRadius() * MaxComponent(scale), direction, hit, distance, mask,
                             triggers);
  }
  return world->Raycast(from, direction, hit, distance, mask, triggers);
}

bool Projectile::TouchOverlaps(Vector3 at, std::uint32_t mask) {
  auto* world = Platform::PhysicsWorld::Find(GetEngine());
  if (world == nullptr) return false;
  const Platform::Transform& transform = GetTransform();
  constexpr auto triggers = Platform::QueryTriggers::Ignore;
  if (_sweptShape && _sweptShape->IsEnabled()) {
    const Vector3 scale = Abs(transform.GetLossyScale());
    const Vector3 center =
        at + transform.GetRotation() * Vector3::Scale(_sweptShape->GetCenter(), transform.GetLossyScale());
    if (_collider) {
      world->OverlapBox(center, Vector3::Scale(_collider->GetSize(), scale) * 0.5f, transform.GetRotation(),
                        _overlaps, mask, triggers);
    } else {
      const auto& sphere = static_cast<const Platform::SphereShape&>(*_sweptShape);
      world->OverlapSphere(center, sphere.GetRadius() * MaxComponent(scale), _overlaps, mask, triggers);
    }
  } else {
    world->OverlapSphere(at, 0.0f, _overlaps, mask, triggers);
  }
  for (Platform::CollisionShape* shape : _overlaps) {
    _damageOnTouch->Colliding(shape->GetContactObject());
    if (!IsActiveAndEnabled()) return true;  // taken: back in the pool
  }
  return false;
}

void Projectile::MoveTo(Vector3 position, bool teleport) {
  // Movement asks for a teleport once an impact has deactivated the projectile; the position is
  // then written directly, even with a kinematic body.
  if (_rigidbody && _rigidbody->IsKinematic() && !teleport) {
    _rigidbody->MovePosition(position);
  } else {
    GetTransform().SetPosition(position);
  }
}

void Projectile::Movement() {
  _movement = Direction * (Speed / 10.0f) * Platform::Time::FrameTime();
  const bool kinematic = _rigidbody && _rigidbody->IsKinematic();
  const Vector3 start = kinematic ? _rigidbody->GetPosition() : GetTransform().GetPosition();
  const float distance = _movement.Length();
  const std::uint32_t mask = distance > 0.0f ? SweepMask() : 0u;
  if (mask == 0) {
    MoveTo(start + _movement, false);
    return;
  }

  // A shape the projectile starts inside (a target standing on the muzzle, or one that walked into
  // it) is never met by the sweep, which sees only what it enters: it is touched here first.
  if (TouchOverlaps(start, mask)) {
    MoveTo(start, true);
    return;
  }

  const Vector3 direction = _movement / distance;
  Vector3 from = start;
  float remaining = distance;
  for (int pass = 0; pass < kMaxPassThroughsPerStep && remaining > 0.0f; ++pass) {
    Platform::RaycastHit hit;
    if (!Cast(from, direction, remaining, mask, hit) || hit.shape == nullptr) break;
    Platform::SceneObject& touched = hit.shape->GetContactObject();
    _damageOnTouch->Colliding(touched);
    // Taken by the damage: the hit has sent the projectile back to its pool, where it rests at
    // the point of impact.
    if (!IsActiveAndEnabled()) {
      MoveTo(from + direction * hit.distance, true);
      return;
    }

    // Not taken (its shooter, an ignored layer): carry on from beyond the shape.
    const Platform::Bounds theirs = hit.shape->GetBounds();
    Vector3 own;
    if (_sweptShape) {
      const Platform::Bounds mine = _sweptShape->GetBounds();
      own = (mine.Max() - mine.Min()) * 0.5f;
    }
    const float skip =
        ExitDistance(from, direction, theirs.Min() - own, theirs.Max() + own) + kPassThroughMargin;
    const float advance = std::max(skip, hit.distance + kPassThroughMargin);
    if (advance >= remaining) {
      from = from + direction * remaining;
      remaining = 0.0f;
      break;
    }
    from = from + direction * advance;
    remaining -= advance;
  }
  MoveTo(from + direction * remaining, false);
}

void Projectile::SetDirection(Vector3 newDirection, Platform::Quaternion newRotation) {
  TakeFromPool();
  if (DirectionCanBeChangedBySpawner) Direction = newDirection;
  if (FaceDirection) GetTransform().SetRotation(newRotation);
}

void Projectile::SetWeapon(Weapon* newWeapon) {
  TakeFromPool();
  _weapon.Reset(newWeapon);
}

void Projectile::SetOwner(Platform::SceneObject* newOwner) {
  TakeFromPool();
  _owner.Reset(newOwner);
  if (!_damageOnTouch || newOwner == nullptr) return;
  _damageOnTouch->SetOwner(*newOwner);
  if (!DamageOwner) _damageOnTouch->IgnoreGameObject(*newOwner);
}

void Projectile::SetDamage(std::int32_t newDamage) {
  TakeFromPool();
  if (_damageOnTouch) _damageOnTouch->DamageCaused = newDamage;
}

Weapon* Projectile::GetWeapon() const {
  return _weapon.Get();
}

Platform::SceneObject* Projectile::GetOwner() const {
  return _owner.Get();
}

void Projectile::OnHit() {
  if (Weapon* weapon = _weapon.Get()) weapon->WeaponHit();
  if (IsActiveAndEnabled()) Destroy();
}

// The three reports below come after OnHit has sent the projectile back to its pool, in the same
// contact: the weapon of the flight is still known, and hears of them.
void Projectile::OnHitDamageable() {
  if (Weapon* weapon = _weapon.Get()) weapon->WeaponHitDamageable();
}

void Projectile::OnHitNonDamageable() {
  if (Weapon* weapon = _weapon.Get()) weapon->WeaponHitNonDamageable();
}

void Projectile::OnKill() {
  if (Weapon* weapon = _weapon.Get()) weapon->WeaponKill();
}

void Projectile::Describe(Platform::FieldVisitor& visitor) {
  KVPoolableObject::Describe(visitor);
  visitor.Field("FaceDirection", FaceDirection, {.description = "take the spawner's rotation"});
  visitor.Field("Speed", Speed,
                {.description = "flight speed; 200 flies 20 units a second",
                 .unit = "tenths of a unit per second",
                 .min = 0});
  visitor.Field(
      "Acceleration", Acceleration,
      {.description = "added to Speed every second", .unit = "tenths of a unit per second squared"});
  visitor.Field("Direction", Direction, {.description = "flight direction"});
  visitor.Field("DirectionCanBeChangedBySpawner", DirectionCanBeChangedBySpawner,
                {.description = "let the weapon set the direction"});
  visitor.Field("InitialInvulnerabilityDuration", InitialInvulnerabilityDuration,
                {.description = "time during which the shooter is not hit", .unit = "seconds", .min = 0});
  visitor.Field("DamageOwner", DamageOwner, {.description = "may hurt its shooter"});
  visitor.Field("SpawnSecurityCheck", SpawnSecurityCheck,
                {.description = "deactivate when spawned inside something"});
  visitor.Field("SpawnSecurityCheckLayerMask", SpawnSecurityCheckLayerMask,
                {.description = "layers the spawn check tests", .layerMask = true});
}

}  // namespace Korvane::Engine
