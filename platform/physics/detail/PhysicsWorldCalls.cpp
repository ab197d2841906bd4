// The physics world's public calls, over its Bullet world (PhysicsWorldImpl).
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace Platform {

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<detail::PhysicsWorldImpl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Another world may have attached since and become the current one; its pointer must survive
  // this destructor.
  if (_current == this) _current = nullptr;
}

// Creates the world on first use, unlike Find and Current, which may return null.
PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (PhysicsWorld* world = engine.GetSubsystem<PhysicsWorld>()) return *world;
  return engine.AddSubsystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld* PhysicsWorld::Find(Engine& engine) {
  // The shortcut saves the subsystem lookup. The engine is compared because the current world is
  // simply the last one attached and may belong to a different engine.
  if (_current != nullptr && _current->_engine == &engine) return _current;
  return engine.GetSubsystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? Find(*engine) : nullptr;
}

void PhysicsWorld::OnAttach(Engine& engine) {
  _engine = &engine;
  _current = this;
}

void PhysicsWorld::OnDetach() {
  // Clears the shared pointer before the engine is forgotten, so Find cannot return a detached
  // world through its shortcut.
  if (_current == this) _current = nullptr;
  _engine = nullptr;
}

void PhysicsWorld::OnFixedStep() {
  Step(Time::FixedStep());
}

Vector3 PhysicsWorld::GetGravity() const {
  return _impl->Gravity();
}
void PhysicsWorld::SetGravity(Vector3 gravity) {
  _impl->SetGravity(gravity);
}
float PhysicsWorld::GetContactOffset() const {
  return _impl->contactOffset;
}
void PhysicsWorld::SetContactOffset(float offset) {
  // A negative offset becomes 0.
  _impl->contactOffset = std::max(offset, 0.0f);
}

void PhysicsWorld::Step(float seconds) {
  _impl->Step(seconds);
}
void PhysicsWorld::SyncTransforms() {
  _impl->Sync();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers) {
  return _impl->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                           QueryTriggers triggers) {
  // Without a hit to fill in, the null pointer asks the same search for a plain yes or no.
  return _impl->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

std::size_t PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                     std::vector<RaycastHit>& out, std::uint32_t layerMask,
                                     QueryTriggers triggers) {
  return _impl->RaycastAll(origin, direction, maxDistance, layerMask, triggers, out);
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                              float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
  // The sign is dropped and tiny sizes are raised, so the swept shape always has some extent: -0.5
  // becomes 0.5 and 0 becomes 0.0001.
  btSphereShape sphere(std::max(std::fabs(radius), 1e-4f));
  return _impl->ConvexCast(sphere, origin, Quaternion::Identity(), direction, maxDistance, layerMask,
                           triggers, &hit, nullptr);
}

bool PhysicsWorld::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                           Quaternion orientation, float maxDistance, std::uint32_t layerMask,
                           QueryTriggers triggers) {
  // Each axis is corrected on its own, so a flat box given as (1, 0, 1) is swept as a very thin
  // slab.
  btVector3 h(std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
              std::max(std::fabs(halfExtents.z), 1e-4f));
  btBoxShape box(h);
  // The same margin rule as for the boxes in GeometryCache. A smallest half extent of 0.5 gives
  // 0.1, capped to 0.002; one of 0.005 gives 0.001, so the margin stays a fifth of a thin box at
  // most.
  box.setMargin(std::min(0.002f, 0.2f * h[h.minAxis()]));
  // Callers may pass a quaternion of another length, so it is normalized before it becomes a
  // Bullet rotation.
  return _impl->ConvexCast(box, center, orientation.Normalized(), direction, maxDistance, layerMask, triggers,
                           &hit, nullptr);
}

std::size_t PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::vector<CollisionShape*>& out,
                                        std::uint32_t layerMask, QueryTriggers triggers) {
  btSphereShape sphere(std::max(std::fabs(radius), 1e-4f));
  // The last argument asks for every overlapping shape rather than just the first.
  return _impl->Overlap(sphere, center, Quaternion::Identity(), layerMask, triggers, &out, false);
}

std::size_t PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                     std::vector<CollisionShape*>& out, std::uint32_t layerMask,
                                     QueryTriggers triggers) {
  btVector3 h(std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
              std::max(std::fabs(halfExtents.z), 1e-4f));
  btBoxShape box(h);
  box.setMargin(std::min(0.002f, 0.2f * h[h.minAxis()]));
  return _impl->Overlap(box, center, orientation.Normalized(), layerMask, triggers, &out, false);
}

bool PhysicsWorld::CheckSphere(Vector3 center, float radius, std::uint32_t layerMask,
                               QueryTriggers triggers) {
  btSphereShape sphere(std::max(std::fabs(radius), 1e-4f));
  // No list is passed and one overlap is enough, so the count serves only as a yes or no.
  return _impl->Overlap(sphere, center, Quaternion::Identity(), layerMask, triggers, nullptr, true) > 0;
}

std::size_t PhysicsWorld::GetWorldObjectCount() {
  // Shapes and bodies still waiting to enter the world are brought in first, so the count includes
  // what was added since the last step.
  _impl->Sync();
  return _impl->ObjectCount();
}

std::size_t PhysicsWorld::GetLatticeBodyCount() {
  _impl->Sync();
  return _impl->LatticeBodyCount();
}

std::size_t PhysicsWorld::GetTouchingPairCount() const {
  // Does not sync: it gives the pairs found by the last step, less those ended since because a
  // shape left.
  return _impl->TouchingPairCount();
}

}  // namespace Platform
