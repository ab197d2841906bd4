// The physics world, part one: its construction, the records of scene objects that carry shapes
// and bodies, and the shape and body components joining, changing and leaving it. Building Bullet's
// objects and the step are in PhysicsWorldSync.cpp, contact and trigger reports in
// PhysicsWorldReports.cpp, queries in PhysicsWorldQueries.cpp.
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

// A free list with room for every item of its pool, so items going back to it (blocks dying one
// after another) never allocate; the room is made while the pool grows.
template <class Pool, class Free>
void KeepRoom(const Pool& pool, Free& free) {
  if (free.capacity() < pool.size()) free.reserve(pool.size() * 2);
}

}  // namespace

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

}  // namespace Platform::detail
