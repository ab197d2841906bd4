#pragma once
// Delivers contact and trigger reports to the components of a scene object. Called by the physics
// subsystem inside its fixed step. Every component of the object receives the hook, disabled ones
// included (they check IsEnabled() themselves), unless the object is inactive or destroyed.
// Exceptions escaping a hook are logged at error level; delivery goes on with the next component.

namespace Platform {

class SceneObject;
class Collision;
class CollisionShape;

class HookDispatch {
 public:
  static void ContactBegin(SceneObject& target, const Collision& collision);
  static void ContactStay(SceneObject& target, const Collision& collision);
  static void ContactEnd(SceneObject& target, const Collision& collision);
  static void TriggerEnter(SceneObject& target, CollisionShape& other);
  static void TriggerStay(SceneObject& target, CollisionShape& other);
  static void TriggerExit(SceneObject& target, CollisionShape& other);
};

}  // namespace Platform
