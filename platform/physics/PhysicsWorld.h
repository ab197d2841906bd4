#pragma once
// PhysicsWorld: the engine's physics subsystem (over Bullet). It steps at Time::FixedStep() in the
// frame's fixed-step phase, then reports contacts and triggers to the components of the objects
// involved (see Component.h), and answers ray casts, shape casts and overlap queries.
//
//   auto& world = Platform::PhysicsWorld::Of(engine);        // added on first use
//   auto& ball = engine.CreateSceneObject("Ball");
//   ball.AddComponent<Platform::SphereShape>().SetRadius(0.25f);
//   auto& body = ball.AddComponent<Platform::PhysicsBody>();
//   body.SetVelocity({3, 4, 0});
//   Platform::RaycastHit hit;
//   if (world.Raycast({0, 0, 0}, {1, 0, 0}, hit, 10.0f, Platform::Layers::Bit(groundLayer))) ...
//
// Reports of one step, in this order: contacts and triggers that ended because a shape left the
// world (deactivated, disabled, destroyed) since the last step, then every pair of shapes touching
// or overlapping in this step, ordered by the pair's identity numbers (lower shape first). Each
// report goes to the contact object of the first shape, then to that of the second (and also to a
// shape's own object when it differs from its body's object). Begin/Enter come once, Stay every
// step after, End/Exit once. Contacts need a dynamic body on one side; triggers need a body or a
// character mover on one side. The layer matrix (Layers) decides which layers meet at all.
// Pending changes (new shapes, moved objects, layer changes) enter the world at the next step or
// query, so queries always see objects where they are now.
//
// Spheres that meet only a lattice of boxes are cheap: a dynamic body made of one sphere, whose layer
// meets neither itself nor any layer holding something other than static axis-aligned solid boxes,
// is swept against those boxes directly instead of going through the underlying world's pair
// search (GetLatticeBodyCount). Its motion, reports and queries stay as they were; the world picks
// such bodies out by itself, and takes them back into the underlying world as soon as something
// else appears on a layer they meet.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Subsystem.h"

namespace Platform {

class Engine;
class CollisionShape;
namespace detail {
class PhysicsWorldImpl;
}

class PhysicsWorld final : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The world of this engine; it is added to the engine on first use.
  static PhysicsWorld& Of(Engine& engine);
  /// The world of this engine, or nullptr when it has none yet (nothing physical was enabled).
  static PhysicsWorld* Find(Engine& engine);
  /// The world of the current engine, or nullptr when it has none. For code with no component or
  /// object at hand; components ask their engine (Find(GetEngine())).
  static PhysicsWorld* Current();

  /// Gravity in units per second squared (default 0, -9.81, 0).
  Vector3 GetGravity() const;
  void SetGravity(Vector3 gravity);
  /// Shapes this close count as touching in contact reports (default 0.01).
  float GetContactOffset() const;
  void SetContactOffset(float offset);

  /// One step of the given length: sync pending changes, simulate, write poses back, report.
  /// OnFixedStep runs it with Time::FixedStep().
  void Step(float seconds);
  /// Brings pending changes into the world now (steps and queries do it themselves).
  void SyncTransforms();

  // ---- Queries: layerMask selects the layers of the shapes seen (default all) ---------------
  /// Closest hit of a ray from origin along direction (normalised here) within maxDistance.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
               std::uint32_t layerMask = Layers::AllMask, QueryTriggers triggers = QueryTriggers::Collide);
  /// True when the ray hits anything.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance,
               std::uint32_t layerMask = Layers::AllMask, QueryTriggers triggers = QueryTriggers::Collide);
  /// Every hit of the ray (one per shape), nearest first; returns their number.
  std::size_t RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, std::vector<RaycastHit>& out,
                         std::uint32_t layerMask = Layers::AllMask,
                         QueryTriggers triggers = QueryTriggers::Collide);
  /// Sweeps a sphere from origin along direction; the first hit within maxDistance.
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                  std::uint32_t layerMask = Layers::AllMask, QueryTriggers triggers = QueryTriggers::Collide);
  /// Sweeps a box (half extents, rotation) from center along direction; the first hit.
  bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
               Quaternion orientation, float maxDistance, std::uint32_t layerMask = Layers::AllMask,
               QueryTriggers triggers = QueryTriggers::Collide);
  /// Fills out with every shape overlapping the sphere (in identity order); returns their number.
  std::size_t OverlapSphere(Vector3 center, float radius, std::vector<CollisionShape*>& out,
                            std::uint32_t layerMask = Layers::AllMask,
                            QueryTriggers triggers = QueryTriggers::Collide);
  /// Same for a box.
  std::size_t OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                         std::vector<CollisionShape*>& out, std::uint32_t layerMask = Layers::AllMask,
                         QueryTriggers triggers = QueryTriggers::Collide);
  /// True when any shape overlaps the sphere.
  bool CheckSphere(Vector3 center, float radius, std::uint32_t layerMask = Layers::AllMask,
                   QueryTriggers triggers = QueryTriggers::Collide);

  // ---- Figures, for tests and tools ----------------------------------------------------------
  /// Collision objects in the underlying world (bodies, static colliders, triggers, movers).
  std::size_t GetWorldObjectCount();
  /// Bodies stepped outside the underlying world: dynamic spheres whose layer meets only static
  /// axis-aligned boxes are swept against those boxes directly (they are still counted above).
  std::size_t GetLatticeBodyCount();
  /// Pairs currently reported as touching (contacts and triggers).
  std::size_t GetTouchingPairCount() const;

  // ---- Subsystem -----------------------------------------------------------------------------
  void OnAttach(Engine& engine) override;
  void OnFixedStep() override;
  void OnDetach() override;

  /// Internal: the implementation the components talk to.
  detail::PhysicsWorldImpl& Impl() { return *_impl; }

 private:
  std::unique_ptr<detail::PhysicsWorldImpl> _impl;
  Engine* _engine = nullptr;
  static inline PhysicsWorld* _current = nullptr;
};

}  // namespace Platform
