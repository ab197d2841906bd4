#pragma once
// What a contact report tells a component: the other shape, its object and body, the contact points.
// A Collision is built by the physics world for one hook call and is valid only during that call.

#include <cstddef>
#include <span>

#include "platform/math/Vector3.h"

namespace Platform {

class SceneObject;
class CollisionShape;
class PhysicsBody;

/// One point where two shapes touch, as seen by the side receiving the report.
struct ContactPoint {
  /// World position, midway between the two surfaces.
  Vector3 point;
  /// Unit world direction from the other shape towards this one (the way this side is pushed).
  Vector3 normal;
  /// Distance between the surfaces: negative while they overlap, up to the world's contact offset.
  float separation = 0.0f;
  CollisionShape* thisShape = nullptr;
  CollisionShape* otherShape = nullptr;
};

class Collision {
 public:
  /// Built by the physics world (and by tests that feed hooks directly).
  Collision(SceneObject& otherObject, CollisionShape& otherShape, PhysicsBody* otherBody,
            CollisionShape& thisShape, std::span<const ContactPoint> contacts, Vector3 relativeVelocity)
      : _object(&otherObject),
        _shape(&otherShape),
        _body(otherBody),
        _thisShape(&thisShape),
        _contacts(contacts),
        _relativeVelocity(relativeVelocity) {}

  /// The touched object: the object of the other shape's physics body, else the shape's own object.
  SceneObject& GetSceneObject() const { return *_object; }
  /// The other shape.
  CollisionShape& GetShape() const { return *_shape; }
  /// The other shape's physics body; nullptr for a static collider.
  PhysicsBody* GetBody() const { return _body; }
  /// This side's shape in the contact.
  CollisionShape& GetThisShape() const { return *_thisShape; }
  /// Contact points of this step (none in an end report).
  std::span<const ContactPoint> GetContacts() const { return _contacts; }
  std::size_t GetContactCount() const { return _contacts.size(); }
  const ContactPoint& GetContact(std::size_t index) const { return _contacts[index]; }
  /// This side's velocity minus the other's, in units per second, as they were before the step
  /// (for a ball hitting a wall: the ball's approach velocity).
  Vector3 GetRelativeVelocity() const { return _relativeVelocity; }

 private:
  SceneObject* _object;
  CollisionShape* _shape;
  PhysicsBody* _body;
  CollisionShape* _thisShape;
  std::span<const ContactPoint> _contacts;
  Vector3 _relativeVelocity;
};

}  // namespace Platform
