// The parts of a physics body that read and write its Bullet body while it is in the world
// (velocities, factors, material, kinematic targets, forces, sleep); the rest is in PhysicsBody.cpp.
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

using detail::FromBt;
using detail::ToBt;

namespace {
// The Bullet body while it is in the world.
btRigidBody* Live(detail::BodyProxy* proxy) {
  // Null also covers a body that exists but has not entered the world yet; callers then fall back
  // on the component's own fields or the scene transform, or do nothing.
  return proxy != nullptr && proxy->inWorld ? proxy->rigid.get() : nullptr;
}
}  // namespace

Vector3 PhysicsBody::GetVelocity() const {
  if (btRigidBody* r = Live(_proxy)) return FromBt(r->getLinearVelocity());
  // Outside the world this is the value last stored in the field; static and kinematic bodies
  // report zero.
  return _bodyType == BodyType::Dynamic ? _velocity : Vector3::Zero();
}

void PhysicsBody::SetVelocity(Vector3 velocity) {
  if (_bodyType != BodyType::Dynamic) return;
  // Locked axes stay locked: Bullet's factors only scale forces and impulses.
  _velocity = Vector3::Scale(velocity, _linearFactor);
  if (btRigidBody* r = Live(_proxy)) {
    r->setLinearVelocity(ToBt(_velocity));
    // Bullet does not wake a body when its velocity is set, so a sleeping one would stay put.
    // Setting zero leaves a sleeping body asleep.
    if (_velocity.SqrLength() > 0.0f) r->activate(true);
  }
}

Vector3 PhysicsBody::GetAngularVelocity() const {
  if (btRigidBody* r = Live(_proxy)) return FromBt(r->getAngularVelocity());
  return _bodyType == BodyType::Dynamic ? _angularVelocity : Vector3::Zero();
}

void PhysicsBody::SetAngularVelocity(Vector3 velocity) {
  if (_bodyType != BodyType::Dynamic) return;
  _angularVelocity = Vector3::Scale(velocity, _angularFactor);
  if (btRigidBody* r = Live(_proxy)) {
    r->setAngularVelocity(ToBt(_angularVelocity));
    if (_angularVelocity.SqrLength() > 0.0f) r->activate(true);
  }
}

void PhysicsBody::SetLinearFactor(Vector3 factor) {
  _linearFactor = factor;
  if (btRigidBody* r = Live(_proxy)) {
    r->setLinearFactor(ToBt(factor));
    // The factor acts on later forces only, so motion already under way along a newly locked axis
    // is removed here. The scaling applies on each call: setting 0.5 twice leaves a quarter of the
    // speed.
    r->setLinearVelocity(r->getLinearVelocity() * ToBt(factor));
  }
}

void PhysicsBody::SetAngularFactor(Vector3 factor) {
  _angularFactor = factor;
  if (btRigidBody* r = Live(_proxy)) {
    r->setAngularFactor(ToBt(factor));
    r->setAngularVelocity(r->getAngularVelocity() * ToBt(factor));
  }
}

void PhysicsBody::SetRestitution(float restitution) {
  _restitution = restitution;
  if (btRigidBody* r = Live(_proxy)) r->setRestitution(restitution);
}

void PhysicsBody::SetFriction(float friction) {
  _friction = friction;
  if (btRigidBody* r = Live(_proxy)) r->setFriction(friction);
}

void PhysicsBody::SetLinearDamping(float damping) {
  _linearDamping = damping;
  // Bullet takes both dampings in one call, so the other one is passed along unchanged.
  if (btRigidBody* r = Live(_proxy)) r->setDamping(_linearDamping, _angularDamping);
}

void PhysicsBody::SetAngularDamping(float damping) {
  _angularDamping = damping;
  if (btRigidBody* r = Live(_proxy)) r->setDamping(_linearDamping, _angularDamping);
}

Vector3 PhysicsBody::GetPosition() const {
  if (btRigidBody* r = Live(_proxy)) {
    // A pending kinematic target is reported at once, so a caller reads back what it gave
    // MovePosition before the body has moved there.
    if (_proxy->hasTarget) return FromBt(_proxy->target.getOrigin());
    return FromBt(r->getWorldTransform().getOrigin());
  }
  return GetSceneObject().GetTransform().GetPosition();
}

Quaternion PhysicsBody::GetRotation() const {
  if (btRigidBody* r = Live(_proxy)) {
    if (_proxy->hasTarget) return FromBt(_proxy->target.getRotation());
    return FromBt(r->getWorldTransform().getRotation());
  }
  return GetSceneObject().GetTransform().GetRotation();
}

void PhysicsBody::MovePosition(Vector3 position) {
  // Only a kinematic body that is in the world and not waiting to be rebuilt gets a target; in all
  // other cases the scene transform is set directly, which is a jump rather than a move.
  if (_bodyType == BodyType::Kinematic && Live(_proxy) != nullptr && !_proxy->queued) {
    // The first call since the last target starts from the current pose, so moving only the
    // position keeps the rotation. A MoveRotation that follows adds to the same target, in either
    // order.
    if (!_proxy->hasTarget) _proxy->target = _proxy->rigid->getWorldTransform();
    _proxy->target.setOrigin(ToBt(position));
    _proxy->hasTarget = true;
    return;
  }
  GetSceneObject().GetTransform().SetPosition(position);
}

void PhysicsBody::MoveRotation(Quaternion rotation) {
  if (_bodyType == BodyType::Kinematic && Live(_proxy) != nullptr && !_proxy->queued) {
    if (!_proxy->hasTarget) _proxy->target = _proxy->rigid->getWorldTransform();
    _proxy->target.setRotation(ToBt(rotation.Normalized()));
    _proxy->hasTarget = true;
    return;
  }
  GetSceneObject().GetTransform().SetRotation(rotation);
}

void PhysicsBody::AddForce(Vector3 force, ForceMode mode) {
  btRigidBody* r = Live(_proxy);
  // Outside the world the force is dropped, not kept for later.
  if (r == nullptr || _bodyType != BodyType::Dynamic) return;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      r->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Multiplying by the mass cancels Bullet's division by it: an acceleration of 3 on a mass of
      // 2 becomes a force of 6.
      r->applyCentralForce(f * _mass);
      break;
    case ForceMode::Impulse:
      r->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      r->applyCentralImpulse(f * _mass);
      break;
  }
  r->activate(true);
}

void PhysicsBody::AddTorque(Vector3 torque, ForceMode mode) {
  btRigidBody* r = Live(_proxy);
  if (r == nullptr || _bodyType != BodyType::Dynamic) return;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      r->applyTorque(t);
      break;
    case ForceMode::Impulse:
      r->applyTorqueImpulse(t);
      break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      // Ignoring mass means ignoring the inertia too: turn the change into a torque or an impulse.
      const btMatrix3x3& inverse = r->getInvInertiaTensorWorld();
      // Inverting the inverse tensor gives the inertia itself. Where that is 0.4 about an axis, a
      // wanted change of 5 becomes 2, which Bullet turns back into 5. A tensor with determinant
      // zero cannot be inverted, so no torque is applied.
      btVector3 scaled = inverse.determinant() != 0.0f ? inverse.inverse() * t : btVector3(0, 0, 0);
      if (mode == ForceMode::Acceleration) {
        r->applyTorque(scaled);
      } else {
        r->applyTorqueImpulse(scaled);
      }
      break;
    }
  }
  r->activate(true);
}

bool PhysicsBody::IsSleeping() const {
  btRigidBody* r = Live(_proxy);
  // Bodies outside the world and bodies that are not dynamic report false, even when they are at
  // rest.
  return r != nullptr && _bodyType == BodyType::Dynamic && !r->isActive();
}

void PhysicsBody::WakeUp() {
  if (btRigidBody* r = Live(_proxy)) r->activate(true);
}

void PhysicsBody::Sleep() {
  btRigidBody* r = Live(_proxy);
  if (r == nullptr || _bodyType != BodyType::Dynamic) return;
  // Velocities are cleared first, so the body does not resume its old motion when something wakes
  // it.
  r->setLinearVelocity(btVector3(0, 0, 0));
  r->setAngularVelocity(btVector3(0, 0, 0));
  r->setActivationState(ISLAND_SLEEPING);
}

}  // namespace Platform
