// The physics world, part one: building and keeping Bullet's objects in line with the scene's
// shapes and bodies, the step, and writing moved bodies back to their transforms. Contact and
// trigger reports are in PhysicsWorldReports.cpp, queries in PhysicsWorldQueries.cpp.
#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/StdCompat.h"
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

// Layers first (the matrix), then the rules of which kinds of objects meet.
class LayerFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
      return false;
    }
    return PairAllowed(TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject)),
                       TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject)));
  }
};

bool IsFixedObject(const void* client) {
  return PairsOnlyWithMoving(TagOf(static_cast<const btCollisionObject*>(client)));
}

constexpr float kMinSize = 1e-4f;

// A free list with room for every item of its pool, so items going back to it (blocks dying one
// after another) never allocate; the room is made while the pool grows.
template <class Pool, class Free>
void KeepRoom(const Pool& pool, Free& free) {
  if (free.capacity() < pool.size()) free.reserve(pool.size() * 2);
}

Vector3 Abs(Vector3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Geometry of a shape component under the given world scale.
GeometryKey KeyOf(const CollisionShape& shape, Vector3 scale) {
  Vector3 s = Abs(scale);
  GeometryKey key;
  switch (shape.GetKind()) {
    case CollisionShape::Kind::Box: {
      Vector3 size = Vector3::Scale(Abs(static_cast<const BoxShape&>(shape).GetSize()), s);
      key.kind = 0;
      key.a = std::max(size.x * 0.5f, kMinSize);
      key.b = std::max(size.y * 0.5f, kMinSize);
      key.c = std::max(size.z * 0.5f, kMinSize);
      break;
    }
    case CollisionShape::Kind::Sphere:
      key.kind = 1;
      key.a =
          std::max(std::fabs(static_cast<const SphereShape&>(shape).GetRadius()) * std::max({s.x, s.y, s.z}),
                   kMinSize);
      break;
    case CollisionShape::Kind::Capsule: {
      const auto& c = static_cast<const CapsuleShape&>(shape);
      int axis = static_cast<int>(c.GetDirection());
      float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
      float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      key.kind = 2 + axis;
      key.a = std::max(c.GetRadius() * across, kMinSize);
      key.b = std::max(c.GetHeight() * along, key.a * 2.0f);
      break;
    }
    case CollisionShape::Kind::Mover: {
      const auto& m = static_cast<const CharacterMover&>(shape);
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
  if (key.kind == 0) return std::min({key.a, key.b, key.c});
  return key.a;
}

bool IsIdentity(const btTransform& t) {
  return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().w()) - 1.0f) < 1e-7f;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// World pose of a shape's centre (position and rotation, no scale).
btTransform ShapeWorldPose(const CollisionShape& shape, bool upright) {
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

// ---- Geometry cache -----------------------------------------------------------------------------

std::size_t GeometryKeyHash::operator()(const GeometryKey& k) const {
  std::size_t h = static_cast<std::size_t>(k.kind);
  for (float f : {k.a, k.b, k.c}) h = h * 1000003u ^ Platform::BitCast<std::uint32_t>(f);
  return h;
}

GeometryCache::~GeometryCache() = default;

GeometryCache::Entry* GeometryCache::Acquire(const GeometryKey& key) {
  if (_last != nullptr && _last->key == key) {
    ++_last->users;
    return _last;
  }
  auto it = _entries.find(key);
  if (it == _entries.end()) {
    std::unique_ptr<btCollisionShape> shape;
    switch (key.kind) {
      case 0: {
        auto box = std::make_unique<btBoxShape>(btVector3(key.a, key.b, key.c));
        // Sweeps see a box rounded by its margin: at the seam between two touching blocks a rounded
        // edge would turn a ball's bounce. Boxes meet boxes through Bullet's exact box-box test, so a
        // thin margin costs nothing there.
        box->setMargin(std::min(0.002f, 0.2f * std::min({key.a, key.b, key.c})));
        shape = std::move(box);
        break;
      }
      case 1:
        shape = std::make_unique<btSphereShape>(key.a);
        break;
      case 2:
        shape = std::make_unique<btCapsuleShapeX>(key.a, key.b - 2.0f * key.a);
        break;
      case 3:
        shape = std::make_unique<btCapsuleShape>(key.a, key.b - 2.0f * key.a);
        break;
      default:
        shape = std::make_unique<btCapsuleShapeZ>(key.a, key.b - 2.0f * key.a);
        break;
    }
    it = _entries.emplace(key, Entry{std::move(shape), key, 0}).first;
  }
  ++it->second.users;
  _last = &it->second;
  return _last;
}

void GeometryCache::Release(Entry* entry) {
  if (entry == nullptr || --entry->users > 0) return;
  if (_last == entry) _last = nullptr;
  _entries.erase(entry->key);
}

// ---- Records --------------------------------------------------------------------------------------

void ObjectRecord::OnTransformChanged(Transform&) {
  if (!world->_writingBack) world->MarkDirty(*this);
}

void ObjectRecord::OnLayerChanged(SceneObject&) {
  world->MarkLayerDirty(*this);
}

// ---- Construction ---------------------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl() {
  _configuration = std::make_unique<btDefaultCollisionConfiguration>();
  _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
  _broadphase = std::make_unique<Broadphase>(IsFixedObject);
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _filter = std::make_unique<LayerFilter>();
  _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
  _world = std::make_unique<DynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                           _configuration.get());
  _world->setGravity(ToBt(_gravity));
  // Only moving objects need new bounds each step; static ones are updated when they move.
  _world->setForceUpdateAllAabbs(false);
  _matrixVersion = Layers::MatrixVersion();
  _near.reserve(64);  // a sphere is near a handful of boxes at most
  // Ends of pairs whose shape leaves, waiting for the next step (the two lists take turns).
  _pendingEnds.reserve(256);
  _deliveringEnds.reserve(256);
  _destroyedEnds.reserve(256);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // Components leave the world before the engine detaches it; take whatever is left out of Bullet
  // before the objects it points at go.
  for (int i = _world->getNumCollisionObjects() - 1; i >= 0; --i) {
    _world->removeCollisionObject(_world->getCollisionObjectArray()[i]);
  }
}

int PhysicsWorldImpl::GroupOf(int layer) const {
  return static_cast<int>(Layers::Bit(layer));
}

int PhysicsWorldImpl::MaskOf(int layer, bool detect) const {
  return detect ? static_cast<int>(Layers::CollisionMask(layer)) : 0;
}

void PhysicsWorldImpl::SetGravity(Vector3 g) {
  _gravity = g;
  _world->setGravity(ToBt(g));
  for (BodyProxy* b : _movingBodies) {
    if (b->component->UsesGravity() && b->tag.motion == Motion::Dynamic) {
      b->rigid->setGravity(ToBt(g));
      b->rigid->activate();
    }
  }
}

// ---- Records and attachment -----------------------------------------------------------------------

ObjectRecord& PhysicsWorldImpl::RecordFor(SceneObject& object) {
  Transform& t = object.GetTransform();
  if (TransformWatch* w = t.GetWatch()) return static_cast<ObjectRecord&>(*w);
  ObjectRecord* r;
  if (!_freeRecords.empty()) {
    r = _freeRecords.back();
    _freeRecords.pop_back();
  } else {
    r = &_recordPool.emplace_back();
    KeepRoom(_recordPool, _freeRecords);
  }
  r->world = this;
  r->object = &object;
  t.SetWatch(r);
  return *r;
}

void PhysicsWorldImpl::ReleaseRecordIfUnused(ObjectRecord& record) {
  if (!record.shapes.empty() || record.body != nullptr) return;
  if (record.dirty) std::erase(_dirty, &record);
  record.object->GetTransform().SetWatch(nullptr);
  record.object = nullptr;
  record.dirty = false;
  record.layerDirty = false;
  _freeRecords.push_back(&record);
}

BodyProxy* PhysicsWorldImpl::FindBodyFor(SceneObject& object) const {
  for (Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
    if (TransformWatch* w = t->GetWatch()) {
      auto* r = static_cast<ObjectRecord*>(w);
      if (r->body != nullptr) return r->body;
    }
  }
  return nullptr;
}

void PhysicsWorldImpl::MarkDirty(ObjectRecord& record) {
  if (record.dirty) return;
  record.dirty = true;
  _dirty.push_back(&record);
}

void PhysicsWorldImpl::MarkLayerDirty(ObjectRecord& record) {
  record.layerDirty = true;
  MarkDirty(record);
}

void PhysicsWorldImpl::QueueShape(ShapeProxy& shape) {
  if (shape.queued) return;
  shape.queued = true;
  _shapeQueue.push_back(&shape);
}

void PhysicsWorldImpl::QueueBody(BodyProxy& body) {
  if (body.queued) return;
  body.queued = true;
  _bodyQueue.push_back(&body);
}

void PhysicsWorldImpl::Attach(ShapeProxy& shape, BodyProxy* body) {
  shape.body = body;
  if (body != nullptr) {
    body->shapes.push_back(&shape);
    QueueBody(*body);
  } else {
    QueueShape(shape);
  }
}

void PhysicsWorldImpl::Detach(ShapeProxy& shape) {
  RemoveOwnObject(shape);
  if (shape.body != nullptr) {
    std::erase(shape.body->shapes, &shape);
    QueueBody(*shape.body);
    shape.body = nullptr;
  }
  shape.childIndex = -1;
}

void PhysicsWorldImpl::RemoveOwnObject(ShapeProxy& shape) {
  if (!shape.inWorld) return;
  UntrackOwnObject(shape);
  _world->removeCollisionObject(shape.object);
  shape.inWorld = false;
}

btCollisionObject& PhysicsWorldImpl::OwnObject(ShapeProxy& shape) {
  if (shape.object == nullptr) {
    if (!_freeObjects.empty()) {
      shape.object = _freeObjects.back();
      _freeObjects.pop_back();
    } else {
      shape.object = &_objectPool.emplace_back();
      KeepRoom(_objectPool, _freeObjects);
    }
    shape.object->setUserPointer(&shape.tag);
  }
  return *shape.object;
}

// ---- Components -----------------------------------------------------------------------------------

void PhysicsWorldImpl::AddShape(CollisionShape& component) {
  ShapeProxy* s;
  if (!_freeShapes.empty()) {
    s = _freeShapes.back();
    _freeShapes.pop_back();
  } else {
    s = &_shapePool.emplace_back();
    KeepRoom(_shapePool, _freeShapes);
  }
  SceneObject& object = component.GetSceneObject();
  s->component = &component;
  s->id = component.GetId();
  s->record = &RecordFor(object);
  s->record->shapes.push_back(s);
  s->isMover = component.GetKind() == CollisionShape::Kind::Mover;
  s->trigger = component.IsTrigger() && !s->isMover;
  s->layer = object.GetLayer();
  component._proxy = s;
  Attach(*s, s->isMover ? nullptr : FindBodyFor(object));
}

void PhysicsWorldImpl::RemoveShape(CollisionShape& component) {
  ShapeProxy* s = component._proxy;
  if (s == nullptr) return;
  EndPairsOf(*s);
  Detach(*s);
  if (s->queued) std::erase(_shapeQueue, s);
  _geometry.Release(s->geometryEntry);
  // Out of the world already; BuildShape sets every field that matters when it is used again.
  if (s->object != nullptr) _freeObjects.push_back(s->object);
  ObjectRecord& record = *s->record;
  std::erase(record.shapes, s);
  component._proxy = nullptr;
  s->~ShapeProxy();
  new (s) ShapeProxy();
  _freeShapes.push_back(s);
  ReleaseRecordIfUnused(record);
}

void PhysicsWorldImpl::ShapeChanged(CollisionShape& component) {
  ShapeProxy* s = component._proxy;
  if (s == nullptr) return;
  bool trigger = component.IsTrigger() && !s->isMover;
  if (trigger != s->trigger) {
    // A trigger and a solid shape report different kinds of pairs: start afresh.
    EndPairsOf(*s);
    s->trigger = trigger;
  }
  if (s->body != nullptr) {
    RemoveOwnObject(*s);
    QueueBody(*s->body);
  } else {
    RemoveOwnObject(*s);
    QueueShape(*s);
  }
}

void PhysicsWorldImpl::ShapeDestroyed(CollisionShape& component) {
  // Ends this shape caused are delivered now, while it still exists for the other side to see.
  // Most shapes destroyed are named by none (a finished picture's blocks, long out of the world),
  // and a busy frame holds many ends: those shapes are let go after one plain look.
  if (std::none_of(_pendingEnds.begin(), _pendingEnds.end(), [&component](const PendingEnd& e) {
        return e.otherShape.Refers(component) || e.thisShape.Refers(component);
      }))
    return;
  std::vector<PendingEnd> nested;
  std::vector<PendingEnd>& now = _destroyDepth++ == 0 ? _destroyedEnds : nested;
  now.clear();
  for (auto it = _pendingEnds.begin(); it != _pendingEnds.end();) {
    if (it->otherShape.Get() == &component) {
      now.push_back(std::move(*it));
      it = _pendingEnds.erase(it);
    } else if (it->thisShape.Get() == &component) {
      it = _pendingEnds.erase(it);
    } else {
      ++it;
    }
  }
  std::swap(now, _pendingEnds);
  DeliverPendingEnds();
  std::swap(now, _pendingEnds);
  // Ends the hooks caused meanwhile wait with the others.
  for (PendingEnd& e : now) _pendingEnds.push_back(std::move(e));
  now.clear();
  --_destroyDepth;
}

void PhysicsWorldImpl::AddBody(PhysicsBody& component) {
  SceneObject& object = component.GetSceneObject();
  ObjectRecord& record = RecordFor(object);
  if (record.body != nullptr) {
    Log::Warning("PhysicsBody: '" + object.GetName() + "' already has a physics body; this one is ignored");
    ReleaseRecordIfUnused(record);
    return;
  }
  BodyProxy* b;
  if (!_freeBodies.empty()) {
    b = _freeBodies.back();
    _freeBodies.pop_back();
  } else {
    b = &_bodyPool.emplace_back();
    KeepRoom(_bodyPool, _freeBodies);
  }
  b->component = &component;
  b->record = &record;
  b->layer = object.GetLayer();
  b->tag.body = b;
  if (!b->rigid) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &_emptyShape, btVector3(0, 0, 0));
    b->rigid = std::make_unique<btRigidBody>(info);
  }
  b->rigid->setUserPointer(&b->tag);
  record.body = b;
  component._proxy = b;
  // Shapes below that moved with a farther body (or none) move with this one now.
  std::vector<CollisionShape*>& shapes = _childShapes;
  object.GetComponentsInChildren<CollisionShape>(shapes);
  for (CollisionShape* c : shapes) {
    ShapeProxy* s = c->_proxy;
    if (s == nullptr || s->isMover || s->body == b) continue;
    if (FindBodyFor(c->GetSceneObject()) != b) continue;
    Detach(*s);
    Attach(*s, b);
  }
  QueueBody(*b);
}

void PhysicsWorldImpl::RemoveBody(PhysicsBody& component) {
  BodyProxy* b = component._proxy;
  if (b == nullptr) return;
  // Keep the velocities, so a body switched off and on again goes on as it was.
  component._velocity = FromBt(b->rigid->getLinearVelocity());
  component._angularVelocity = FromBt(b->rigid->getAngularVelocity());
  RemoveBodyFromWorld(*b);
  if (b->queued) std::erase(_bodyQueue, b);
  ObjectRecord& record = *b->record;
  record.body = nullptr;
  // Through a copy, keeping the proxy's own list (and its capacity) for its next body.
  std::vector<ShapeProxy*>& shapes = _detachedShapes;
  shapes.assign(b->shapes.begin(), b->shapes.end());
  b->shapes.clear();
  for (ShapeProxy* s : shapes) {
    RemoveOwnObject(*s);
    s->body = nullptr;
    s->childIndex = -1;
    Attach(*s, FindBodyFor(s->component->GetSceneObject()));
  }
  shapes.clear();
  component._proxy = nullptr;
  b->component = nullptr;
  b->record = nullptr;
  b->compound.reset();
  b->rigid->setCollisionShape(&_emptyShape);
  b->rigid->setLinearVelocity(btVector3(0, 0, 0));
  b->rigid->setAngularVelocity(btVector3(0, 0, 0));
  b->rigid->clearForces();
  b->hasTarget = false;
  b->queued = false;
  b->tag = ObjectTag{};
  b->tag.body = b;
  _freeBodies.push_back(b);
  ReleaseRecordIfUnused(record);
}

void PhysicsWorldImpl::BodyChanged(PhysicsBody& component, std::uint32_t) {
  if (BodyProxy* b = component._proxy) QueueBody(*b);
}

void PhysicsWorldImpl::RemoveBodyFromWorld(BodyProxy& body) {
  for (ShapeProxy* s : body.shapes) RemoveOwnObject(*s);
  if (!body.inWorld) return;
  if (body.onLattice) {
    std::erase(_latticeBodies, &body);
    body.onLattice = false;
    _reviewLattice = true;
  } else {
    _world->removeRigidBody(body.rigid.get());
  }
  UncountLayer(body.countedLayer);
  body.inWorld = false;
  std::erase(_movingBodies, &body);
}

// ---- Building world objects -----------------------------------------------------------------------

void PhysicsWorldImpl::RefreshGeometry(ShapeProxy& shape, bool& changed) {
  GeometryKey key = KeyOf(*shape.component, shape.component->GetSceneObject().GetTransform().GetLossyScale());
  changed = shape.geometry == nullptr || !(key == shape.key);
  if (!changed) return;
  GeometryCache::Entry* old = shape.geometryEntry;
  shape.geometryEntry = _geometry.Acquire(key);
  shape.geometry = shape.geometryEntry->shape.get();
  shape.key = key;
  _geometry.Release(old);
}

void PhysicsWorldImpl::PlaceOwnObject(ShapeProxy& shape, bool updateAabb) {
  btTransform pose;
  if (shape.body != nullptr) {
    pose = shape.body->rigid->getWorldTransform() * shape.relative;
  } else {
    pose = ShapeWorldPose(*shape.component, shape.isMover);
  }
  btCollisionObject& o = OwnObject(shape);
  o.setWorldTransform(pose);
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
  bool detect = !shape.isMover || static_cast<CharacterMover*>(shape.component)->DetectsCollisions();
  if (shape.inWorld && (changed || !detect)) RemoveOwnObject(shape);
  if (!detect) return;
  btCollisionObject& o = OwnObject(shape);
  shape.tag = ObjectTag{};
  shape.tag.shape = &shape;
  shape.tag.trigger = shape.trigger;
  shape.tag.mover = shape.isMover;
  shape.tag.motion = shape.isMover ? Motion::Kinematic : Motion::Static;
  shape.tag.queryLayers = Layers::Bit(shape.layer);
  o.setCollisionShape(shape.geometry);
  // A static surface is neutral: contacts with it take the body's own restitution and friction.
  o.setRestitution(1.0f);
  o.setFriction(1.0f);
  int flags = shape.isMover ? btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT
                            : btCollisionObject::CF_STATIC_OBJECT;
  if (shape.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  PlaceOwnObject(shape, false);
  if (!shape.inWorld) {
    _world->addCollisionObject(&o, GroupOf(shape.layer), MaskOf(shape.layer, true));
    shape.inWorld = true;
    if (shape.isMover) {
      o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      // Asleep, static objects are skipped when Bullet refreshes bounds each step.
      o.forceActivationState(ISLAND_SLEEPING);
    }
  } else {
    UntrackOwnObject(shape);
    _world->updateSingleAabb(&o);
  }
  TrackOwnObject(shape);
}

void PhysicsWorldImpl::ApplyBodyProperties(BodyProxy& body) {
  PhysicsBody& c = *body.component;
  btRigidBody& r = *body.rigid;
  btCollisionShape* shape = r.getCollisionShape();
  int flags =
      r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  switch (c._bodyType) {
    case PhysicsBody::BodyType::Dynamic: {
      btVector3 inertia(0, 0, 0);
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
  r.setCollisionFlags(flags);
  r.updateInertiaTensor();
  r.setLinearFactor(ToBt(c._linearFactor));
  r.setAngularFactor(ToBt(c._angularFactor));
  r.setDamping(c._linearDamping, c._angularDamping);
  r.setRestitution(c._restitution);
  r.setFriction(c._friction);
  bool gravity = c._useGravity && body.tag.motion == Motion::Dynamic;
  r.setFlags(gravity ? (r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                     : (r.getFlags() | BT_DISABLE_WORLD_GRAVITY));
  r.setGravity(gravity ? ToBt(_gravity) : btVector3(0, 0, 0));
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
    r.setCcdSweptSphereRadius(inner);
  } else {
    r.setCcdMotionThreshold(0.0f);
  }
  if (body.tag.motion == Motion::Kinematic) {
    r.forceActivationState(DISABLE_DEACTIVATION);
  } else if (body.tag.motion == Motion::Dynamic) {
    r.forceActivationState(ACTIVE_TAG);
    r.setDeactivationTime(0.0f);
  }
}

void PhysicsWorldImpl::BuildBody(BodyProxy& body) {
  body.queued = false;
  bool first = !body.inWorld;
  btVector3 velocity = first ? ToBt(body.component->_velocity) : body.rigid->getLinearVelocity();
  btVector3 angular = first ? ToBt(body.component->_angularVelocity) : body.rigid->getAngularVelocity();
  RemoveBodyFromWorld(body);

  SceneObject& object = *body.record->object;
  const Transform& t = object.GetTransform();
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
    s->relative = inverse * ShapeWorldPose(*s->component, false);
    s->childIndex = -1;
    if (!s->trigger) {
      solids.push_back(s);
      queryLayers |= Layers::Bit(s->layer);
    }
  }
  body.compound.reset();
  btCollisionShape* shape = &_emptyShape;
  body.tag.shape = nullptr;
  if (solids.size() == 1 && IsIdentity(solids[0]->relative)) {
    shape = solids[0]->geometry;
    body.tag.shape = solids[0];
  } else if (!solids.empty()) {
    body.compound = std::make_unique<btCompoundShape>(solids.size() > 8);
    for (std::size_t i = 0; i < solids.size(); ++i) {
      body.compound->addChildShape(solids[i]->relative, solids[i]->geometry);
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
  if (LatticeEligible(body)) {
    body.onLattice = true;
    _latticeBodies.push_back(&body);
  } else {
    _world->addRigidBody(&r, GroupOf(body.layer), MaskOf(body.layer, detect));
  }
  body.inWorld = true;
  _reviewLattice = true;
  if (body.tag.motion != Motion::Static) _movingBodies.push_back(&body);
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
    if (layerChanged || !(object.GetTransform().GetLossyScale() == b->scale)) {
      QueueBody(*b);
    } else if (b->inWorld && !b->queued) {
      btTransform pose = ObjectPose(object);
      btRigidBody& r = *b->rigid;
      r.setWorldTransform(pose);
      r.setInterpolationWorldTransform(pose);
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
    btTransform relative = ObjectPose(*body->record->object).inverse() * ShapeWorldPose(*s->component, false);
    GeometryKey key = KeyOf(*s->component, object.GetTransform().GetLossyScale());
    if (!SameTransform(relative, s->relative) || !(key == s->key)) QueueBody(*body);
  }
}

void PhysicsWorldImpl::RefreshAllFilters() {
  for (ShapeProxy& s : _shapePool) {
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
    if (b->hasTarget) {
      // The kinematic body travels to its target within this step, pushing what it meets.
      r.setWorldTransform(b->target);
      b->hasTarget = false;
    }
    b->velocityBefore = r.getLinearVelocity();
  }
  _world->ClearSweepHits();
  if (BulletHasWork()) _world->stepSimulation(seconds, 0, seconds);
  StepLatticeBodies(seconds);
  WriteBack();
  CollectPairs();
  Report();
}

void PhysicsWorldImpl::WriteBack() {
  _writingBack = true;
  for (BodyProxy* b : _movingBodies) {
    btRigidBody& r = *b->rigid;
    if (!r.isActive()) continue;
    const btTransform& pose = r.getWorldTransform();
    Vector3 p = FromBt(pose.getOrigin());
    Quaternion q = FromBt(pose.getRotation());
    Transform& t = b->record->object->GetTransform();
    bool moved = !(p == b->writtenPosition);
    bool turned = !(q == b->writtenRotation);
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
  if (tag.shape != nullptr) return tag.shape;
  if (tag.body == nullptr || childIndex < 0) return nullptr;
  for (ShapeProxy* s : tag.body->shapes) {
    if (s->childIndex == childIndex && !s->trigger) return s;
  }
  return nullptr;
}

}  // namespace Platform::detail
