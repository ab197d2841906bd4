#pragma once
// CollisionShape: the base of the box, sphere and capsule shapes a scene object collides with.
//
// A shape moves with the nearest enabled PhysicsBody on its object or its parents ("attached"); a
// shape with no body above it is a static collider. A trigger shape (IsTrigger) pushes nothing and
// reports OnTriggerEnter/Stay/Exit instead of contacts. The component's enabled flag switches the
// shape on and off; deactivating or destroying its object takes it out of the world.
// Sizes are in the object's local units: the object's world scale stretches them.

#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"
#include "platform/scene/Component.h"

namespace Platform {

class PhysicsBody;
class PhysicsWorld;
namespace detail {
struct ShapeProxy;
class PhysicsWorldImpl;
}  // namespace detail

class CollisionShape : public Component {
 public:
  /// Mover is the upright capsule of a CharacterMover.
  enum class Kind { Box, Sphere, Capsule, Mover };

  Kind GetKind() const { return _kind; }
  /// Centre of the shape in the object's local space.
  Vector3 GetCenter() const { return _center; }
  void SetCenter(Vector3 center);
  /// True for a trigger volume: overlaps are reported, nothing is pushed (never for a mover).
  bool IsTrigger() const { return _trigger; }
  void SetTrigger(bool trigger);

  /// The shape's world axis-aligned bounding box as its object is placed now.
  Bounds GetBounds() const;
  /// The body this shape moves with (on its object or the nearest parent), or nullptr.
  PhysicsBody* GetAttachedBody() const;
  /// The object contact reports name for this shape: the attached body's object, else its own.
  SceneObject& GetContactObject() const;

  void Describe(FieldVisitor& visitor) override;
  /// Refuses a shape without volume: a size field at or below zero (CheckSize), or an object whose
  /// scale flattens it (a zero component).
  void CheckLoaded(LoadProblems& problems) const override;

 protected:
  explicit CollisionShape(Kind kind) : _kind(kind) {}
  /// Reports each size field at or below zero; the shapes with sizes override it.
  virtual void CheckSize(LoadProblems& problems) const {}
  /// Reports `field` when `value` is not above zero.
  static void RequirePositive(LoadProblems& problems, std::string_view field, float value);
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Subclasses call it when a size field changes, so the world rebuilds the shape.
  void NoteGeometryChanged();
  /// The world the shape is in while enabled; nullptr before.
  PhysicsWorld* GetWorld() const { return _world; }

 private:
  friend class detail::PhysicsWorldImpl;
  Kind _kind;
  Vector3 _center;
  bool _trigger = false;
  detail::ShapeProxy* _proxy = nullptr;
  PhysicsWorld* _world = nullptr;
};

}  // namespace Platform
