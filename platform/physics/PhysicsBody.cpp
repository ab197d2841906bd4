/*
 * Stores a body's settings and passes changes on to the physics world. A setter ignores an equal
 * value, stores a new one and calls Changed, which reaches the world only while both _world and
 * _proxy are set. OnEnable looks up the world and adds the body, and OnDisable removes it from
 * that same world.
 */
#include "platform/physics/PhysicsBody.h"

#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/WorldAccess.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

namespace {
constexpr std::uint32_t kRebuild = 1;

std::span<const EnumEntry> BodyTypeEntries() {
  // The numbers must follow the order of BodyType, since they stand for its values in data files.
  // The array is static because the returned span only points at it.
  static constexpr EnumEntry entries[] = {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}};
  return entries;
}
}  // namespace

void PhysicsBody::Changed(std::uint32_t what) {
  // A body that has not been enabled yet has no world, so its new settings are only stored.
  if (_world != nullptr && _proxy != nullptr) detail::WorldAccess::BodyChanged(*_world, *this, what);
}

void PhysicsBody::SetBodyType(BodyType type) {
  // SetKinematic comes through here as well, so SetKinematic(false) turns a static body into a
  // dynamic one.
  if (type == _bodyType) return;
  _bodyType = type;
  Changed(kRebuild);
}

void PhysicsBody::SetMass(float mass) {
  // The negated test also catches NaN. A refused value leaves the old mass in place: SetMass(0) on
  // a new body keeps 1.
  if (!(mass > 0.0f)) {
    Log::Warning("PhysicsBody.SetMass: the mass of '" + GetName() + "' must be above 0, not " +
                 std::to_string(mass));
    return;
  }
  if (mass == _mass) return;
  _mass = mass;
  Changed(kRebuild);
}

void PhysicsBody::SetUseGravity(bool use) {
  if (use == _useGravity) return;
  _useGravity = use;
  Changed(kRebuild);
}

void PhysicsBody::SetContinuousCollision(bool on) {
  if (on == _continuous) return;
  _continuous = on;
  Changed(kRebuild);
}

void PhysicsBody::SetDetectCollisions(bool on) {
  if (on == _detectCollisions) return;
  _detectCollisions = on;
  Changed(kRebuild);
}

void PhysicsBody::Describe(FieldVisitor& visitor) {
  // The base class describes its own fields first. The fields below are handed over directly, not
  // through the setters, so Changed is not called from here.
  Component::Describe(visitor);
  visitor.Enum("bodyType", _bodyType, BodyTypeEntries(),
               {.description = "Dynamic moves under forces, Kinematic is moved by code, Static never moves"});
  visitor.Field("mass", _mass, {.description = "mass of a dynamic body", .unit = "kilograms", .min = 0});
  visitor.Field("useGravity", _useGravity, {.description = "the world's gravity pulls it"});
  visitor.Field("linearFactor", _linearFactor,
                {.description = "per axis, how much it may move (0 locks an axis)"});
  visitor.Field("angularFactor", _angularFactor,
                {.description = "per axis, how much it may turn (0 locks an axis)"});
  visitor.Field("restitution", _restitution, {.description = "bounciness", .min = 0});
  visitor.Field("friction", _friction, {.description = "surface friction", .min = 0});
  visitor.Field("linearDamping", _linearDamping, {.description = "loss of speed per second", .min = 0});
  visitor.Field("angularDamping", _angularDamping,
                {.description = "loss of turning speed per second", .min = 0});
  visitor.Field("continuousCollision", _continuous,
                {.description = "sweep fast moves so they never pass through thin walls"});
  visitor.Field("detectCollisions", _detectCollisions, {.description = "collide with the world at all"});
}

void PhysicsBody::OnEnable() {
  // Must be set before AddBody, and it stays set after OnDisable.
  _world = &PhysicsWorld::Of(GetSceneObject().GetEngine());
  detail::WorldAccess::AddBody(*_world, *this);
}

void PhysicsBody::OnDisable() {
  if (_world != nullptr) detail::WorldAccess::RemoveBody(*_world, *this);
}

void PhysicsBody::OnDestroy() {}

}  // namespace Platform
