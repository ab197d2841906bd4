#pragma once
// CharacterMover: moves its scene object as an upright capsule that slides along what it touches,
// climbs steps up to StepOffset and walks up slopes up to SlopeLimit. It has no velocity or gravity
// of its own: its owner calls Move with a displacement every frame. Each hit of a move is reported
// through OnHit before Move returns. Other bodies collide with the capsule as with a kinematic body.

#include <cstdint>

#include "platform/core/Delegate.h"
#include "platform/math/Vector3.h"
#include "platform/physics/CollisionShape.h"

namespace Platform {

class CharacterMover;
namespace detail {
class PhysicsWorldImpl;
}  // namespace detail

/// One thing a move ran into.
struct MoverHit {
  CharacterMover* mover = nullptr;
  /// The shape hit and its contact object (its body's object, else its own).
  CollisionShape* shape = nullptr;
  SceneObject* object = nullptr;
  /// World point and unit surface normal of the hit (the normal faces the capsule).
  Vector3 point;
  Vector3 normal;
  /// Unit direction and length of the whole move that hit it.
  Vector3 moveDirection;
  float moveLength = 0.0f;
};

class CharacterMover final : public CollisionShape {
 public:
  CharacterMover() : CollisionShape(Kind::Mover) {}

  /// The sides of the capsule that touched something during the last move.
  enum CollisionFlags : std::uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };

  /// Moves by a world displacement (units), sliding along obstacles; returns the sides touched.
  /// With collision detection off the object is simply translated.
  CollisionFlags Move(Vector3 displacement);
  /// True when the last move touched ground (a surface no steeper than the slope limit, below).
  bool IsGrounded() const { return (_flags & Below) != 0; }
  CollisionFlags GetCollisionFlags() const { return _flags; }
  /// Displacement actually made by the last move, divided by the frame time it ran in.
  Vector3 GetVelocity() const { return _velocity; }

  /// Whether the capsule collides (default true). When off, Move ignores obstacles and other
  /// bodies pass through it.
  bool DetectsCollisions() const { return _detectCollisions; }
  void SetDetectCollisions(bool on);

  /// Capsule radius (default 0.5) and total height (default 2, at least twice the radius); its centre
  /// is the shape's centre (GetCenter, in local space). The capsule always stands upright.
  float GetRadius() const { return _radius; }
  void SetRadius(float radius);
  float GetHeight() const { return _height; }
  void SetHeight(float height);
  /// Highest step climbed without jumping (default 0.3).
  float GetStepOffset() const { return _stepOffset; }
  void SetStepOffset(float offset) { _stepOffset = offset < 0.0f ? 0.0f : offset; }
  /// Steepest slope, in degrees, that counts as ground and can be walked up (default 45).
  float GetSlopeLimit() const { return _slopeLimit; }
  void SetSlopeLimit(float degrees);
  /// Gap kept between the capsule and what it touches (default 0.01).
  float GetSkinWidth() const { return _skinWidth; }
  void SetSkinWidth(float width) { _skinWidth = width < 0.0001f ? 0.0001f : width; }
  /// Moves shorter than this are skipped (default 0.001).
  float GetMinMoveDistance() const { return _minMoveDistance; }
  void SetMinMoveDistance(float distance) { _minMoveDistance = distance < 0.0f ? 0.0f : distance; }

  /// Called for each hit of a move, in the order hit, before Move returns.
  Delegate<const MoverHit&> OnHit;

  void Describe(FieldVisitor& visitor) override;

 protected:
  void CheckSize(LoadProblems& problems) const override;

 private:
  friend class detail::PhysicsWorldImpl;

  float _radius = 0.5f;
  float _height = 2.0f;
  float _stepOffset = 0.3f;
  float _slopeLimit = 45.0f;
  float _skinWidth = 0.01f;
  float _minMoveDistance = 0.001f;
  bool _detectCollisions = true;
  CollisionFlags _flags = None;
  Vector3 _velocity;
};

}  // namespace Platform
