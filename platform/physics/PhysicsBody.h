#pragma once
// PhysicsBody: makes its scene object move under physics, with the collision shapes on the object
// and on its children (unless a child has a body of its own) as one rigid body.
//
// Dynamic bodies are moved by the world (velocity, gravity, contacts); kinematic bodies move only
// where they are told (MovePosition, or setting the transform) and push dynamic ones; static bodies
// never move. After every step the world writes each moving body's pose into its object's transform;
// setting the transform yourself teleports the body. Angles are in degrees, angular velocities in
// radians per second, masses in kilograms.

#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace Platform {

class PhysicsWorld;
namespace detail {
struct BodyProxy;
class PhysicsWorldImpl;
}  // namespace detail

/// How AddForce and AddTorque apply their value.
enum class ForceMode {
  Force,           ///< continuous, scaled by mass and the step (newtons)
  Acceleration,    ///< continuous, ignoring mass
  Impulse,         ///< instant, scaled by mass
  VelocityChange,  ///< instant, ignoring mass
};

class PhysicsBody final : public Component {
 public:
  enum class BodyType { Dynamic, Kinematic, Static };

  BodyType GetBodyType() const { return _bodyType; }
  void SetBodyType(BodyType type);
  bool IsKinematic() const { return _bodyType == BodyType::Kinematic; }
  /// Switches between kinematic and dynamic.
  void SetKinematic(bool kinematic) { SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

  /// Mass in kilograms (default 1); values of 0 or less are refused with a warning.
  float GetMass() const { return _mass; }
  void SetMass(float mass);
  /// Whether the world's gravity pulls it (default true).
  bool UsesGravity() const { return _useGravity; }
  void SetUseGravity(bool use);

  /// Linear velocity in units per second (zero for static bodies).
  Vector3 GetVelocity() const;
  /// Sets the linear velocity (dynamic bodies) and wakes the body.
  void SetVelocity(Vector3 velocity);
  /// Angular velocity in radians per second about the world axes.
  Vector3 GetAngularVelocity() const;
  void SetAngularVelocity(Vector3 velocity);

  /// Per-axis factor on linear motion: 1 moves freely, 0 locks the axis (default 1, 1, 1).
  Vector3 GetLinearFactor() const { return _linearFactor; }
  void SetLinearFactor(Vector3 factor);
  /// Per-axis factor on rotation (default 1, 1, 1).
  Vector3 GetAngularFactor() const { return _angularFactor; }
  void SetAngularFactor(Vector3 factor);

  /// Bounciness, 0..1 (default 0). Contacts use the product of both bodies' values; a static
  /// collider counts as 1, so a ball with restitution 1 bounces off walls without loss.
  float GetRestitution() const { return _restitution; }
  void SetRestitution(float restitution);
  /// Friction coefficient (default 0.5), combined like restitution.
  float GetFriction() const { return _friction; }
  void SetFriction(float friction);
  /// Fraction of linear / angular velocity lost per second (defaults 0 and 0.05).
  float GetLinearDamping() const { return _linearDamping; }
  void SetLinearDamping(float damping);
  float GetAngularDamping() const { return _angularDamping; }
  void SetAngularDamping(float damping);

  /// Continuous collision: fast bodies are swept so they cannot pass through thin or small shapes
  /// (default on).
  bool UsesContinuousCollision() const { return _continuous; }
  void SetContinuousCollision(bool on);
  /// Whether the body collides at all (default true); when off it still moves and can be queried.
  bool DetectsCollisions() const { return _detectCollisions; }
  void SetDetectCollisions(bool on);

  /// The body's simulated world position and rotation (the object's, while it is out of the world).
  Vector3 GetPosition() const;
  Quaternion GetRotation() const;
  /// Kinematic bodies travel to this position during the next step (pushing what is in the way);
  /// dynamic and static bodies are placed there at once.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  /// Adds a force (or impulse, per mode) at the centre of mass of a dynamic body and wakes it.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  /// Sleep: a dynamic body at rest for a while stops being simulated until something wakes it.
  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void Describe(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class detail::PhysicsWorldImpl;
  void Changed(std::uint32_t what);

  BodyType _bodyType = BodyType::Dynamic;
  float _mass = 1.0f;
  bool _useGravity = true;
  Vector3 _linearFactor{1.0f, 1.0f, 1.0f};
  Vector3 _angularFactor{1.0f, 1.0f, 1.0f};
  float _restitution = 0.0f;
  float _friction = 0.5f;
  float _linearDamping = 0.0f;
  float _angularDamping = 0.05f;
  bool _continuous = true;
  bool _detectCollisions = true;
  // Velocities set before the body is in the world, applied when it enters.
  Vector3 _velocity;
  Vector3 _angularVelocity;
  detail::BodyProxy* _proxy = nullptr;
  PhysicsWorld* _world = nullptr;
};

}  // namespace Platform
