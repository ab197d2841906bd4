// The physics world, part two: building Bullet's objects for the shapes and bodies and keeping
// them in line with the scene, the step, and writing moved bodies back to their transforms.
#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/CapsuleShape.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereShape.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"
#include "platform/scene/SceneObject.h"

namespace Platform::detail {

namespace {

// Floor for half extents and radii, so a size or scale of zero still gives Bullet a shape with
// some volume.
constexpr float kMinSize = 1e-4f;

Vector3 Abs(Vector3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Geometry of a shape component under the given world scale.
GeometryKey KeyOf(const CollisionShape& shape, Vector3 scale) {
  // Mirrored objects get the same size as unmirrored ones; only ShapeWorldPose keeps the sign, for
  // the centre offset.
  Vector3 s = Abs(scale);
  GeometryKey key;
  switch (shape.GetKind()) {
    case CollisionShape::Kind::Box: {
      // The key holds half extents: size (2, 1, 4) under scale (1, -3, 0.5) gives a = 1, b = 1.5,
      // c = 1.
      Vector3 size = Vector3::Scale(Abs(static_cast<const BoxShape&>(shape).GetSize()), s);
      key.kind = 0;
      key.a = std::max(size.x * 0.5f, kMinSize);
      key.b = std::max(size.y * 0.5f, kMinSize);
      key.c = std::max(size.z * 0.5f, kMinSize);
      break;
    }
    case CollisionShape::Kind::Sphere:
      key.kind = 1;
      // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1, 2, 3)
      // becomes 1.5.
      key.a =
          std::max(std::fabs(static_cast<const SphereShape&>(shape).GetRadius()) * std::max({s.x, s.y, s.z}),
                   kMinSize);
      break;
    case CollisionShape::Kind::Capsule: {
      const auto& c = static_cast<const CapsuleShape&>(shape);
      int axis = static_cast<int>(c.GetDirection());
      float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
      // The radius follows the larger of the two scales across the axis, the height the scale
      // along it.
      float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      key.kind = 2 + axis;
      key.a = std::max(c.GetRadius() * across, kMinSize);
      // The height includes both caps and so cannot drop below the diameter. With radius 0.5,
      // height 2 and a scale of 0.25 along the axis, the scaled height 0.5 is raised to 1.
      key.b = std::max(c.GetHeight() * along, key.a * 2.0f);
      break;
    }
    case CollisionShape::Kind::Mover: {
      const auto& m = static_cast<const CharacterMover&>(shape);
      // Same kind as a capsule along y (2 + 1), so equal sizes compare as equal keys.
      key.kind = 3;
      key.a = std::max(m.GetRadius() * std::max(s.x, s.z), kMinSize);
      key.b = std::max(m.GetHeight() * s.y, key.a * 2.0f);
      break;
    }
  }
  return key;
}

// Radius of the largest sphere inside the geometry around its centre (for sweeps).
float InnerRadius(const GeometryKey& key) {
  // For a box the smallest half extent is the limit. The other kinds are limited by their radius,
  // since KeyOf keeps the height at two radii or more.
  if (key.kind == 0) return std::min({key.a, key.b, key.c});
  return key.a;
}

bool IsIdentity(const btTransform& t) {
  // A quaternion and its negation are the same rotation, so w near -1 counts as identity too. The
  // squared length 1e-12 allows an offset of about 1e-6 units.
  return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().w()) - 1.0f) < 1e-7f;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// World pose of a shape's centre (position and rotation, no scale).
btTransform ShapeWorldPose(const CollisionShape& shape, bool upright) {
  // The centre is scaled first and then rotated. With upright set, as for movers, the object's
  // rotation is ignored for the offset as well as for the pose: centre (0, 1, 0) stays straight
  // above a tilted object.
  const Transform& t = shape.GetSceneObject().GetTransform();
  Vector3 position = t.GetPosition();
  Vector3 centre = Vector3::Scale(t.GetLossyScale(), shape.GetCenter());
  if (upright) return MakeTransform(position + centre, Quaternion::Identity());
  Quaternion rotation = t.GetRotation();
  return MakeTransform(position + rotation * centre, rotation);
}

btTransform ObjectPose(const SceneObject& object) {
  const Transform& t = object.GetTransform();
  return MakeTransform(t.GetPosition(), t.GetRotation());
}

}  // namespace

// ---- Building world objects -----------------------------------------------------------------------

void PhysicsWorldImpl::RefreshGeometry(ShapeProxy& shape, bool& changed) {
  // Scale is part of the key, so resizing an object changes its geometry just as editing the shape
  // does. An equal key leaves the cache alone.
  GeometryKey key = KeyOf(*shape.component, shape.component->GetSceneObject().GetTransform().GetLossyScale());
  changed = shape.geometry == nullptr || !(key == shape.key);
  if (!changed) return;
  GeometryCache::Entry* old = shape.geometryEntry;
  // The new entry is acquired and stored before the old one is released, so the proxy does not
  // point at a released entry in between.
  shape.geometryEntry = _geometry.Acquire(key);
  shape.geometry = shape.geometryEntry->shape.get();
  shape.key = key;
  _geometry.Release(old);
}

void PhysicsWorldImpl::PlaceOwnObject(ShapeProxy& shape, bool updateAabb) {
  btTransform pose;
  // A follower is placed from the rigid body's pose and the stored offset, not from its own scene
  // transform, so it matches the body as simulated even before the scene is written back.
  if (shape.body != nullptr) {
    pose = shape.body->rigid->getWorldTransform() * shape.relative;
  } else {
    pose = ShapeWorldPose(*shape.component, shape.isMover);
  }
  btCollisionObject& o = OwnObject(shape);
  o.setWorldTransform(pose);
  // Both transforms are set together so that Bullet sees a placement and no motion between two
  // poses.
  o.setInterpolationWorldTransform(pose);
  if (updateAabb && shape.inWorld) _world->updateSingleAabb(&o);
}

void PhysicsWorldImpl::PlaceFollowers(BodyProxy& body) {
  for (ShapeProxy* s : body.shapes) {
    if (s->inWorld) PlaceOwnObject(*s, true);
  }
}

void PhysicsWorldImpl::BuildShape(ShapeProxy& shape) {
  shape.queued = false;
  if (shape.body != nullptr) return;  // joined a body since it was queued
  bool changed;
  RefreshGeometry(shape, changed);
  // A mover with detection off has no object in the world at all. Turning it on again has to queue
  // the shape, because only a new build inserts it.
  bool detect = !shape.isMover || static_cast<CharacterMover*>(shape.component)->DetectsCollisions();
  // New geometry means removal and insertion instead of a swap in place: Bullet caches a collision
  // algorithm per overlapping pair, chosen for the old shape types.
  if (shape.inWorld && (changed || !detect)) RemoveOwnObject(shape);
  if (!detect) return;
  btCollisionObject& o = OwnObject(shape);
  // A fresh tag drops whatever was set while the shape followed a body, such as the body pointer
  // that ResolveShape reads.
  shape.tag = ObjectTag{};
  shape.tag.shape = &shape;
  shape.tag.trigger = shape.trigger;
  shape.tag.mover = shape.isMover;
  shape.tag.motion = shape.isMover ? Motion::Kinematic : Motion::Static;
  shape.tag.queryLayers = Layers::Bit(shape.layer);
  o.setCollisionShape(shape.geometry);
  // A static surface is neutral: contacts with it take the body's own restitution and friction.
  o.setRestitution(1.0f);
  // By default Bullet multiplies the two values of a contact, so a body friction of 0.4 against 1
  // stays 0.4.
  o.setFriction(1.0f);
  int flags = shape.isMover ? btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT
                            : btCollisionObject::CF_STATIC_OBJECT;
  if (shape.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // Placed before insertion, because Bullet computes the first bounds from the pose the object has
  // when it is added.
  PlaceOwnObject(shape, false);
  if (!shape.inWorld) {
    // Group and mask are handed over only on insertion. A change of layer or of the layer matrix
    // therefore has to remove the object before queueing it, as UpdateRecord and RefreshAllFilters
    // do.
    _world->addCollisionObject(&o, GroupOf(shape.layer), MaskOf(shape.layer, true));
    shape.inWorld = true;
    if (shape.isMover) {
      o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      // Asleep, static objects are skipped when Bullet refreshes bounds each step.
      o.forceActivationState(ISLAND_SLEEPING);
    }
  } else {
    // Balances the TrackOwnObject below, which runs for new and for kept objects alike.
    UntrackOwnObject(shape);
    _world->updateSingleAabb(&o);
  }
  TrackOwnObject(shape);
}

// Needs the final collision shape on the rigid body and current keys on its shapes, since inertia
// and sweep radius come from them. BuildBody therefore calls it after RefreshGeometry and
// setCollisionShape, and reads tag.motion afterwards.
void PhysicsWorldImpl::ApplyBodyProperties(BodyProxy& body) {
  PhysicsBody& c = *body.component;
  btRigidBody& r = *body.rigid;
  btCollisionShape* shape = r.getCollisionShape();
  // Both type bits are cleared first, so a body that changes type does not carry the old one
  // along.
  int flags =
      r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  switch (c._bodyType) {
    case PhysicsBody::BodyType::Dynamic: {
      btVector3 inertia(0, 0, 0);
      // Without solid shapes the inertia stays zero, which Bullet takes as infinite: the body
      // moves but torque does not turn it.
      if (shape != &_emptyShape) shape->calculateLocalInertia(c._mass, inertia);
      r.setMassProps(c._mass, inertia);
      body.tag.motion = Motion::Dynamic;
      break;
    }
    case PhysicsBody::BodyType::Kinematic:
      r.setMassProps(0.0f, btVector3(0, 0, 0));
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      body.tag.motion = Motion::Kinematic;
      break;
    case PhysicsBody::BodyType::Static:
      r.setMassProps(0.0f, btVector3(0, 0, 0));
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      body.tag.motion = Motion::Static;
      break;
  }
  // Must follow setMassProps, which marks a body of zero mass as static on its own. Writing the
  // flags last leaves a kinematic body with the kinematic bit alone.
  r.setCollisionFlags(flags);
  r.updateInertiaTensor();
  r.setLinearFactor(ToBt(c._linearFactor));
  r.setAngularFactor(ToBt(c._angularFactor));
  r.setDamping(c._linearDamping, c._angularDamping);
  r.setRestitution(c._restitution);
  r.setFriction(c._friction);
  bool gravity = c._useGravity && body.tag.motion == Motion::Dynamic;
  // Zero gravity alone would not last: addRigidBody gives the world's gravity to each dynamic body
  // that lacks this flag.
  r.setFlags(gravity ? (r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                     : (r.getFlags() | BT_DISABLE_WORLD_GRAVITY));
  // Bullet stores gravity as a force, multiplied by the mass, so this has to come after
  // setMassProps.
  r.setGravity(gravity ? ToBt(_gravity) : btVector3(0, 0, 0));
  // Zero means no solid shape seen yet, which is unambiguous because KeyOf keeps radii at kMinSize
  // or more. A body with triggers alone ends at zero and is not swept.
  float inner = 0.0f;
  for (ShapeProxy* s : body.shapes) {
    if (s->trigger) continue;
    float ri = InnerRadius(s->key);
    inner = inner == 0.0f ? ri : std::min(inner, ri);
  }
  if (c._continuous && body.tag.motion == Motion::Dynamic && inner > 0.0f) {
    // Nearly every moving step is swept, so bounces happen at the surface with the sweep's exact
    // normal rather than after the solver has pushed the body out of an overlap (which turns it at
    // the seams between touching blocks).
    r.setCcdMotionThreshold(inner * 0.05f);
    // For a box with half extents (0.5, 0.25, 1) and a sphere of radius 0.3, inner is 0.25: steps
    // longer than 0.0125 units are swept with a sphere of radius 0.25.
    r.setCcdSweptSphereRadius(inner);
  } else {
    // Bullet treats a threshold of zero as no sweeping.
    r.setCcdMotionThreshold(0.0f);
  }
  if (body.tag.motion == Motion::Kinematic) {
    r.forceActivationState(DISABLE_DEACTIVATION);
  } else if (body.tag.motion == Motion::Dynamic) {
    // A sleeping body is woken, and its sleep timer restarted, so that it responds to the new
    // properties.
    r.forceActivationState(ACTIVE_TAG);
    r.setDeactivationTime(0.0f);
  }
}

void PhysicsWorldImpl::BuildBody(BodyProxy& body) {
  body.queued = false;
  bool first = !body.inWorld;
  // A first build starts from the component's velocities; a rebuild carries over the simulated
  // ones, so changing a shape in flight does not stop the body.
  btVector3 velocity = first ? ToBt(body.component->_velocity) : body.rigid->getLinearVelocity();
  btVector3 angular = first ? ToBt(body.component->_angularVelocity) : body.rigid->getAngularVelocity();
  RemoveBodyFromWorld(body);

  SceneObject& object = *body.record->object;
  const Transform& t = object.GetTransform();
  // Scale is baked into the geometry and absent from the pose. It is remembered so that
  // UpdateRecord can tell a resize, which needs a rebuild, from a plain move.
  body.scale = t.GetLossyScale();
  body.layer = object.GetLayer();
  btTransform pose = ObjectPose(object);
  btTransform inverse = pose.inverse();

  std::vector<ShapeProxy*>& solids = _solids;
  solids.clear();
  std::uint32_t queryLayers = 0;
  for (ShapeProxy* s : body.shapes) {
    bool changed;
    RefreshGeometry(*s, changed);
    s->layer = s->component->GetSceneObject().GetLayer();
    // Offset in the body's frame: with the body unrotated at (10, 0, 0), a shape centred at (10,
    // 1, 0) gets (0, 1, 0).
    s->relative = inverse * ShapeWorldPose(*s->component, false);
    s->childIndex = -1;
    if (!s->trigger) {
      solids.push_back(s);
      queryLayers |= Layers::Bit(s->layer);
    }
  }
  // The rigid body may still point at the old compound here, so its shape must not be read until
  // setCollisionShape below.
  body.compound.reset();
  btCollisionShape* shape = &_emptyShape;
  body.tag.shape = nullptr;
  // A lone solid centred on the body uses the cached geometry directly, and the tag names it, so
  // ResolveShape needs no child index. An offset or a second solid calls for a compound.
  if (solids.size() == 1 && IsIdentity(solids[0]->relative)) {
    shape = solids[0]->geometry;
    body.tag.shape = solids[0];
  } else if (!solids.empty()) {
    // The argument turns on the compound's bounding tree, here from nine children up.
    body.compound = std::make_unique<btCompoundShape>(solids.size() > 8);
    for (std::size_t i = 0; i < solids.size(); ++i) {
      body.compound->addChildShape(solids[i]->relative, solids[i]->geometry);
      // Children are added in this order, so the index matches the one Bullet reports for a
      // compound's child and ResolveShape can search for it.
      solids[i]->childIndex = static_cast<int>(i);
    }
    shape = body.compound.get();
  }
  body.tag.queryLayers = queryLayers;
  body.tag.trigger = false;
  body.tag.body = &body;

  btRigidBody& r = *body.rigid;
  r.setCollisionShape(shape);
  ApplyBodyProperties(body);
  r.setWorldTransform(pose);
  r.setInterpolationWorldTransform(pose);
  if (body.tag.motion == Motion::Dynamic) {
    r.setLinearVelocity(velocity);
    r.setAngularVelocity(angular);
  } else {
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
  }
  r.setInterpolationLinearVelocity(r.getLinearVelocity());
  r.setInterpolationAngularVelocity(r.getAngularVelocity());
  body.hasTarget = false;
  bool detect = body.component->_detectCollisions;
  // Counted before the choice: a body whose layer meets itself is no lattice body.
  CountLayer(body.countedLayer, body.layer);
  // A lattice body stays out of Bullet's world and is advanced by StepLatticeBodies, so calls that
  // need a world object, such as updateSingleAabb, must skip it.
  if (LatticeEligible(body)) {
    body.onLattice = true;
    _latticeBodies.push_back(&body);
  } else {
    _world->addRigidBody(&r, GroupOf(body.layer), MaskOf(body.layer, detect));
  }
  body.inWorld = true;
  _reviewLattice = true;
  // Static bodies are left out, so the step neither prepares them nor writes them back.
  if (body.tag.motion != Motion::Static) _movingBodies.push_back(&body);
  // The baseline for WriteBack, which touches the transform only where the simulated pose differs
  // from it.
  body.writtenPosition = t.GetPosition();
  body.writtenRotation = t.GetRotation();

  // Trigger volumes of the body are objects of their own that follow it.
  for (ShapeProxy* s : body.shapes) {
    if (!s->trigger) continue;
    s->tag = ObjectTag{};
    s->tag.shape = s;
    s->tag.body = &body;
    s->tag.trigger = true;
    s->tag.motion = body.tag.motion;
    s->tag.queryLayers = Layers::Bit(s->layer);
    btCollisionObject& o = OwnObject(*s);
    o.setCollisionShape(s->geometry);
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    PlaceOwnObject(*s, false);
    _world->addCollisionObject(&o, GroupOf(s->layer), MaskOf(s->layer, detect));
    o.forceActivationState(DISABLE_DEACTIVATION);
    s->inWorld = true;
    TrackOwnObject(*s);
  }
}

// ---- Keeping the world in line with the scene -----------------------------------------------------

void PhysicsWorldImpl::UpdateRecord(ObjectRecord& record) {
  record.dirty = false;
  SceneObject& object = *record.object;
  bool layerChanged = record.layerDirty;
  record.layerDirty = false;
  if (BodyProxy* b = record.body) {
    // Scale and layer are fixed when a body is built, so either change forces a rebuild. Any other
    // change just moves the existing body and keeps its velocity.
    if (layerChanged || !(object.GetTransform().GetLossyScale() == b->scale)) {
      QueueBody(*b);
    } else if (b->inWorld && !b->queued) {
      btTransform pose = ObjectPose(object);
      btRigidBody& r = *b->rigid;
      r.setWorldTransform(pose);
      r.setInterpolationWorldTransform(pose);
      // A pose set in the scene overrides a kinematic target still waiting for the next step.
      b->hasTarget = false;
      if (b->tag.motion == Motion::Dynamic) r.activate(true);
      if (!b->onLattice) _world->updateSingleAabb(&r);
      PlaceFollowers(*b);
      b->writtenPosition = object.GetTransform().GetPosition();
      b->writtenRotation = object.GetTransform().GetRotation();
    }
  }
  for (ShapeProxy* s : record.shapes) {
    if (layerChanged) s->layer = object.GetLayer();
    if (s->isMover) {
      if (layerChanged) RemoveOwnObject(*s);
      QueueShape(*s);
      continue;
    }
    // Looked up afresh, since a change in the hierarchy can put the shape under another body or
    // under none.
    BodyProxy* body = FindBodyFor(object);
    if (body != s->body) {
      Detach(*s);
      Attach(*s, body);
      continue;
    }
    if (body == nullptr) {
      if (layerChanged) RemoveOwnObject(*s);
      QueueShape(*s);
      continue;
    }
    // Attached: rebuild the body only when the shape moved relative to it or changed size.
    if (layerChanged || body->queued) {
      QueueBody(*body);
      continue;
    }
    // Compared in the body's frame, so moving body and shape together costs no rebuild, while
    // sliding a child against its body does.
    btTransform relative = ObjectPose(*body->record->object).inverse() * ShapeWorldPose(*s->component, false);
    GeometryKey key = KeyOf(*s->component, object.GetTransform().GetLossyScale());
    if (!SameTransform(relative, s->relative) || !(key == s->key)) QueueBody(*body);
  }
}

void PhysicsWorldImpl::RefreshAllFilters() {
  for (ShapeProxy& s : _shapePool) {
    // A null component marks a pool slot that is not in use.
    if (s.component == nullptr) continue;
    if (s.body != nullptr) {
      QueueBody(*s.body);
    } else {
      RemoveOwnObject(s);
      QueueShape(s);
    }
  }
  for (BodyProxy& b : _bodyPool) {
    if (b.component != nullptr) QueueBody(b);
  }
}

// Records go first because they fill both queues. Bodies are built before loose shapes, and the
// lattice review comes last because BuildBody requests it.
void PhysicsWorldImpl::Sync() {
  if (_matrixVersion != Layers::MatrixVersion()) {
    _matrixVersion = Layers::MatrixVersion();
    RefreshAllFilters();
    _reviewLattice = true;
  }
  // By index: updating one record may queue work but never adds records.
  for (std::size_t i = 0; i < _dirty.size(); ++i) UpdateRecord(*_dirty[i]);
  _dirty.clear();
  for (std::size_t i = 0; i < _bodyQueue.size(); ++i) BuildBody(*_bodyQueue[i]);
  _bodyQueue.clear();
  for (std::size_t i = 0; i < _shapeQueue.size(); ++i) BuildShape(*_shapeQueue[i]);
  _shapeQueue.clear();
  if (_reviewLattice) ReviewLatticeBodies();
}

// ---- The step -------------------------------------------------------------------------------------

void PhysicsWorldImpl::Step(float seconds) {
  if (_reporting) {
    Log::Error("PhysicsWorld.Step: called from a contact report; the step is skipped");
    return;
  }
  if (seconds <= 0.0f) return;
  Sync();
  for (BodyProxy* b : _movingBodies) {
    btRigidBody& r = *b->rigid;
    // The interpolation transform stays at the old pose. Bullet derives a kinematic body's
    // velocity from the gap between the two: 0.1 units in a step of 0.02 seconds gives 5 units per
    // second.
    if (b->hasTarget) {
      // The kinematic body travels to its target within this step, pushing what it meets.
      r.setWorldTransform(b->target);
      b->hasTarget = false;
    }
    // Taken before the solver runs, which replaces the velocity on impact.
    b->velocityBefore = r.getLinearVelocity();
  }
  _world->ClearSweepHits();
  // With zero substeps Bullet advances by exactly the given time in one step, with no leftover
  // carried to the next call.
  if (BulletHasWork()) _world->stepSimulation(seconds, 0, seconds);
  StepLatticeBodies(seconds);
  // Transforms are written before Report, so contact reports meet objects where the step left
  // them.
  WriteBack();
  CollectPairs();
  Report();
}

void PhysicsWorldImpl::WriteBack() {
  _writingBack = true;
  for (BodyProxy* b : _movingBodies) {
    btRigidBody& r = *b->rigid;
    // Sleeping bodies have not moved, so their transforms are left alone.
    if (!r.isActive()) continue;
    const btTransform& pose = r.getWorldTransform();
    Vector3 p = FromBt(pose.getOrigin());
    Quaternion q = FromBt(pose.getRotation());
    Transform& t = b->record->object->GetTransform();
    bool moved = !(p == b->writtenPosition);
    bool turned = !(q == b->writtenRotation);
    // Only the changed part is written: a body that slides without turning leaves its rotation
    // exactly as the scene had it.
    if (moved && turned) {
      t.SetPositionAndRotation(p, q);
    } else if (moved) {
      t.SetPosition(p);
    } else if (turned) {
      t.SetRotation(q);
    }
    b->writtenPosition = p;
    b->writtenRotation = q;
    if (moved || turned) PlaceFollowers(*b);
  }
  _writingBack = false;
}

ShapeProxy* PhysicsWorldImpl::ResolveShape(const btCollisionObject* object, int childIndex) const {
  const ObjectTag& tag = TagOf(object);
  // Objects of their own and bodies with a single centred solid carry the shape in their tag. For
  // a compound the child index decides, and without a valid one the result is null.
  if (tag.shape != nullptr) return tag.shape;
  if (tag.body == nullptr || childIndex < 0) return nullptr;
  for (ShapeProxy* s : tag.body->shapes) {
    if (s->childIndex == childIndex && !s->trigger) return s;
  }
  return nullptr;
}

}  // namespace Platform::detail
