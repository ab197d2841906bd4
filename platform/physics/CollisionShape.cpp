/*
 * Keeps a shape's centre and trigger flag, works out its world bounds and tells the physics world
 * about changes. Enabling looks up the engine's world, stores it in _world and adds the shape;
 * setters that really change a value then go through NoteGeometryChanged, which calls the world
 * while _proxy is set. Disabling and destroying report to that same stored world. GetBounds needs
 * no world: it reads the object's transform and the sizes of the concrete shape.
 */
#include "platform/physics/CollisionShape.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/data/LoadProblems.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/CapsuleShape.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereShape.h"
#include "platform/physics/detail/WorldAccess.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {
// A size as a file would write it.
std::string FloatText(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
}  // namespace

namespace {
Vector3 Abs(Vector3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Half size of the world box around a box of half size e turned by r.
Vector3 RotatedExtents(Quaternion r, Vector3 e) {
  // Each turned axis, made positive, tells how far that half size reaches along world x, y and z,
  // and the sum is the farthest corner. A cube of half size 1 turned 45 degrees about up gives
  // 0.707 + 0.707 = 1.414 on x and z, and 1 on y.
  Vector3 x = Abs(r * Vector3::Right()), y = Abs(r * Vector3::Up()), z = Abs(r * Vector3::Forward());
  return x * e.x + y * e.y + z * e.z;
}
}  // namespace

void CollisionShape::SetCenter(Vector3 center) {
  if (center == _center) return;
  _center = center;
  NoteGeometryChanged();
}

void CollisionShape::SetTrigger(bool trigger) {
  if (trigger == _trigger) return;
  _trigger = trigger;
  NoteGeometryChanged();
}

void CollisionShape::NoteGeometryChanged() {
  // Before the first OnEnable there is no world to tell, so the new value is just stored.
  if (_world != nullptr && _proxy != nullptr) detail::WorldAccess::ShapeChanged(*_world, *this);
}

PhysicsBody* CollisionShape::GetAttachedBody() const {
  return detail::WorldAccess::AttachedBody(_proxy);
}

SceneObject& CollisionShape::GetContactObject() const {
  PhysicsBody* body = GetAttachedBody();
  return body != nullptr ? body->GetSceneObject() : GetSceneObject();
}

Bounds CollisionShape::GetBounds() const {
  const Transform& t = GetSceneObject().GetTransform();
  Vector3 lossy = t.GetLossyScale();
  Vector3 scale = Abs(lossy);
  // A mover stays upright: its object's rotation turns neither its extents nor its centre offset.
  Quaternion rotation = _kind == Kind::Mover ? Quaternion::Identity() : t.GetRotation();
  // The offset takes the signed scale while sizes take the absolute one: with scale -2 on x, a
  // centre at x 1 moves to -2, the mirrored side.
  Vector3 centre = t.GetPosition() + rotation * Vector3::Scale(lossy, _center);
  Vector3 extents;
  switch (_kind) {
    case Kind::Box:
      extents = RotatedExtents(
          rotation, Vector3::Scale(Abs(static_cast<const BoxShape*>(this)->GetSize()), scale) * 0.5f);
      break;
    case Kind::Sphere: {
      // The largest axis scale applies to the whole radius, so the sphere stays round: radius 0.5
      // at scale (1, 3, 2) gives 1.5.
      float r = std::fabs(static_cast<const SphereShape*>(this)->GetRadius()) *
                std::max({scale.x, scale.y, scale.z});
      extents = {r, r, r};
      break;
    }
    case Kind::Capsule: {
      const auto* c = static_cast<const CapsuleShape*>(this);
      int axis = static_cast<int>(c->GetDirection());
      Vector3 unit = axis == 0 ? Vector3::Right() : axis == 1 ? Vector3::Up() : Vector3::Forward();
      float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
      float across = axis == 0   ? std::max(scale.y, scale.z)
                     : axis == 1 ? std::max(scale.x, scale.z)
                                 : std::max(scale.x, scale.y);
      float r = c->GetRadius() * across;
      // Half length of the straight part between the caps. Height 2 and radius 0.5 at scale 1
      // leave 0.5, and the radius added below brings the reach back to 1. A height under two radii
      // gives 0, which is a sphere.
      float half = std::max(c->GetHeight() * along * 0.5f - r, 0.0f);
      extents = Abs(rotation * unit) * half + Vector3{r, r, r};
      break;
    }
    case Kind::Mover: {
      const auto* m = static_cast<const CharacterMover*>(this);
      float r = m->GetRadius() * std::max(scale.x, scale.z);
      // Here the half height includes the caps, so it may not fall below the radius.
      float half = std::max(m->GetHeight() * scale.y * 0.5f, r);
      extents = {r, half, r};
      break;
    }
  }
  Bounds b;
  b.center = centre;
  b.extents = extents;
  return b;
}

void CollisionShape::CheckLoaded(LoadProblems& problems) const {
  CheckSize(problems);
  const Vector3 scale = GetTransform().GetLossyScale();
  if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f)
    problems.Error("", "the object's scale [" + FloatText(scale.x) + ", " + FloatText(scale.y) + ", " +
                           FloatText(scale.z) + "] has a zero component: the shape would have no volume");
}

void CollisionShape::RequirePositive(LoadProblems& problems, std::string_view field, float value) {
  // Written as a negation so that NaN is reported too; value <= 0 would let it pass.
  if (!(value > 0.0f))
    problems.Error(
        field, FloatText(value) + " is out of range (it must be above 0): the shape would have no volume");
}

void CollisionShape::Describe(FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("center", _center,
                {.description = "centre of the shape in the object's space", .unit = "units"});
  if (_kind != Kind::Mover)
    visitor.Field("isTrigger", _trigger,
                  {.description = "a trigger volume: reports overlaps, stops nothing"});
}

void CollisionShape::OnEnable() {
  _world = &PhysicsWorld::Of(GetSceneObject().GetEngine());
  detail::WorldAccess::AddShape(*_world, *this);
}

void CollisionShape::OnDisable() {
  if (_world != nullptr) detail::WorldAccess::RemoveShape(*_world, *this);
}

void CollisionShape::OnDestroy() {
  // OnDisable leaves _world set, so a shape disabled earlier can still report its destruction.
  if (_world != nullptr) detail::WorldAccess::ShapeDestroyed(*_world, *this);
}

}  // namespace Platform
