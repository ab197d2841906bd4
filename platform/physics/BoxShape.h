#pragma once
// BoxShape: a box collision shape of a given size around its centre.

#include "platform/physics/CollisionShape.h"

namespace Platform {

class BoxShape final : public CollisionShape {
 public:
  BoxShape() : CollisionShape(Kind::Box) {}
  /// Full size along the local axes (default 1, 1, 1); negative values count as their magnitude.
  Vector3 GetSize() const { return _size; }
  void SetSize(Vector3 size);
  void Describe(FieldVisitor& visitor) override;

 protected:
  void CheckSize(LoadProblems& problems) const override;

 private:
  Vector3 _size{1.0f, 1.0f, 1.0f};
};

}  // namespace Platform
