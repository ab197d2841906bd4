#pragma once
// Internal: what the physics components (shapes, bodies, movers) ask of their world, in words that
// need no Bullet header, so the components' own files stay free of it. Only platform/physics
// includes this; everything built on Bullet lives in this folder.

#include <cstdint>

#include "platform/math/Vector3.h"

namespace Platform {
class CharacterMover;
class CollisionShape;
class PhysicsBody;
class PhysicsWorld;
}  // namespace Platform

namespace Platform::detail {

struct ShapeProxy;

struct WorldAccess {
  static void AddShape(PhysicsWorld& world, CollisionShape& shape);
  static void RemoveShape(PhysicsWorld& world, CollisionShape& shape);
  /// The shape's geometry, centre or trigger flag changed: rebuilt before the next step or query.
  static void ShapeChanged(PhysicsWorld& world, CollisionShape& shape);
  static void ShapeDestroyed(PhysicsWorld& world, CollisionShape& shape);
  /// The body a shape's proxy follows, or nullptr.
  static PhysicsBody* AttachedBody(const ShapeProxy* shape);
  static void AddBody(PhysicsWorld& world, PhysicsBody& body);
  static void RemoveBody(PhysicsWorld& world, PhysicsBody& body);
  static void BodyChanged(PhysicsWorld& world, PhysicsBody& body, std::uint32_t what);
  /// Moves the mover by the displacement; CharacterMover::CollisionFlags as bits.
  static std::uint32_t MoveCharacter(PhysicsWorld& world, CharacterMover& mover, Vector3 displacement);
};

}  // namespace Platform::detail
