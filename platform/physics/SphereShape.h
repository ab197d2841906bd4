#pragma once
// SphereShape: a sphere collision shape. The object's largest scale axis stretches the radius.

#include "platform/physics/CollisionShape.h"

namespace Platform {

class SphereShape final : public CollisionShape {
 public:
  SphereShape() : CollisionShape(Kind::Sphere) {}
  /// Radius in local units (default 0.5).
  float GetRadius() const { return _radius; }
  void SetRadius(float radius);
  void Describe(FieldVisitor& visitor) override;

 protected:
  void CheckSize(LoadProblems& problems) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace Platform
