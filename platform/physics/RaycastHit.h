#pragma once
// Results and options of the physics world's queries (ray casts, shape casts, overlaps).

#include "platform/math/Vector3.h"

namespace Platform {

class SceneObject;
class CollisionShape;
class PhysicsBody;

/// Whether a query sees trigger volumes.
enum class QueryTriggers { Ignore, Collide };

/// The first (or one) thing a ray or a shape cast hit.
struct RaycastHit {
  /// World position of the hit.
  Vector3 point;
  /// Unit world surface normal at the hit, facing the caster.
  Vector3 normal;
  /// Distance travelled along the cast direction to the hit.
  float distance = 0.0f;
  /// The shape hit.
  CollisionShape* shape = nullptr;
  /// The physics body the shape moves with; nullptr for a static collider.
  PhysicsBody* body = nullptr;
  /// The scene object of the shape hit.
  SceneObject* object = nullptr;
};

}  // namespace Platform
