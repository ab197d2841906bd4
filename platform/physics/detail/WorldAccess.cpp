/*
 * Passes the components' requests on to the world's implementation, so that their own files need
 * no Bullet header. Apart from the body lookup, each call is forwarded unchanged through Impl(),
 * which must therefore exist for the world passed in.
 */
#include "platform/physics/detail/WorldAccess.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"

namespace Platform::detail {

void WorldAccess::AddShape(PhysicsWorld& world, CollisionShape& shape) {
  world.Impl().AddShape(shape);
}
void WorldAccess::RemoveShape(PhysicsWorld& world, CollisionShape& shape) {
  world.Impl().RemoveShape(shape);
}
void WorldAccess::ShapeChanged(PhysicsWorld& world, CollisionShape& shape) {
  world.Impl().ShapeChanged(shape);
}
void WorldAccess::ShapeDestroyed(PhysicsWorld& world, CollisionShape& shape) {
  world.Impl().ShapeDestroyed(shape);
}
// Takes no world, as the proxy already holds the link. Null means either that the shape has no
// proxy or that its proxy follows no body.
PhysicsBody* WorldAccess::AttachedBody(const ShapeProxy* shape) {
  return shape != nullptr && shape->body != nullptr ? shape->body->component : nullptr;
}
void WorldAccess::AddBody(PhysicsWorld& world, PhysicsBody& body) {
  world.Impl().AddBody(body);
}
void WorldAccess::RemoveBody(PhysicsWorld& world, PhysicsBody& body) {
  world.Impl().RemoveBody(body);
}
void WorldAccess::BodyChanged(PhysicsWorld& world, PhysicsBody& body, std::uint32_t what) {
  world.Impl().BodyChanged(body, what);
}
std::uint32_t WorldAccess::MoveCharacter(PhysicsWorld& world, CharacterMover& mover, Vector3 displacement) {
  return world.Impl().MoveCharacter(mover, displacement);
}

}  // namespace Platform::detail
