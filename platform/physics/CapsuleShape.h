#pragma once
// CapsuleShape: a capsule (a cylinder with half-sphere ends) along one local axis.

#include "platform/physics/CollisionShape.h"

namespace Platform {

class CapsuleShape final : public CollisionShape {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  CapsuleShape() : CollisionShape(Kind::Capsule) {}
  /// Radius of the ends (default 0.5).
  float GetRadius() const { return _radius; }
  void SetRadius(float radius);
  /// Total height from end to end, caps included (default 2); never less than twice the radius.
  float GetHeight() const { return _height; }
  void SetHeight(float height);
  /// The local axis the capsule lies along (default Y).
  Axis GetDirection() const { return _direction; }
  void SetDirection(Axis axis);
  void Describe(FieldVisitor& visitor) override;

 protected:
  void CheckSize(LoadProblems& problems) const override;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  Axis _direction = Axis::Y;
};

}  // namespace Platform
