// The physics world, part four: lattice bodies (see PhysicsWorldImpl.h). Which bodies qualify, the
// step that moves them against the static boxes as Bullet would (forces, damping, overlaps pushed
// apart, the swept bounce, sleep), and the queries that still see them.
#include <algorithm>
#include <cmath>

#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"

namespace Platform::detail {

namespace {

// As for swept bodies in Bullet: a body bounces at most this many times within one step; past that
// it waits at the last surface it reached until the next step.
constexpr int kMaxBouncesPerStep = 4;

// A signed permutation: the box's world bounds are the box itself.
bool AxisAligned(const btMatrix3x3& basis) {
  for (int i = 0; i < 3; ++i) {
    int ones = 0;
    for (int j = 0; j < 3; ++j) {
      const float a = std::fabs(basis[i][j]);
      if (a > 1.0f - 1e-6f) {
        ++ones;
      } else if (a > 1e-6f) {
        return false;
      }
    }
    if (ones != 1) return false;
  }
  return true;
}

// Restitution on the normal part of the velocity, Coulomb friction on the rest, as the sweep of
// Bullet's fast bodies does.
void Reflect(btRigidBody& body, const btVector3& n, const btCollisionObject& other) {
  btVector3 v = body.getLinearVelocity();
  const btScalar vn = v.dot(n);
  if (vn >= 0.0f) return;
  const btScalar restitution = body.getRestitution() * other.getRestitution();
  const btScalar friction = body.getFriction() * other.getFriction();
  btVector3 tangent = v - vn * n;
  const btScalar tangentSpeed = tangent.length();
  const btScalar normalChange = -(1.0f + restitution) * vn;
  if (tangentSpeed > SIMD_EPSILON) {
    tangent *= std::max<btScalar>(0.0f, tangentSpeed - friction * normalChange) / tangentSpeed;
  }
  body.setLinearVelocity((tangent - restitution * vn * n) * body.getLinearFactor());
}

void Teleport(btRigidBody& body, const btVector3& origin) {
  btTransform t = body.getWorldTransform();
  t.setOrigin(origin);
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
}

}  // namespace

// ---- Layer use and eligibility ------------------------------------------------------------------

void PhysicsWorldImpl::CountLayer(int& counted, int layer) {
  UncountLayer(counted);
  if (layer < 0 || layer >= Layers::Count) return;
  if (_layerUse[layer]++ == 0) {
    _layersInUse |= Layers::Bit(layer);
    _reviewLattice = true;
  }
  counted = layer;
}

void PhysicsWorldImpl::UncountLayer(int& counted) {
  if (counted < 0) return;
  if (--_layerUse[counted] == 0) {
    _layersInUse &= ~Layers::Bit(counted);
    _reviewLattice = true;
  }
  counted = -1;
}

bool PhysicsWorldImpl::IsLatticeBox(const ShapeProxy& shape, const btTransform& pose) const {
  return !shape.isMover && !shape.trigger && shape.body == nullptr && shape.key.kind == 0 &&
         AxisAligned(pose.getBasis());
}

void PhysicsWorldImpl::TrackOwnObject(ShapeProxy& shape) {
  UntrackOwnObject(shape);
  if (shape.tag.motion != Motion::Static) {
    shape.countedMoving = true;
    ++_movingOwnObjects;
  }
  const btTransform& pose = shape.object->getWorldTransform();
  if (!IsLatticeBox(shape, pose)) {
    CountLayer(shape.countedLayer, shape.layer);
    return;
  }
  const btVector3 local(shape.key.a, shape.key.b, shape.key.c);
  const btMatrix3x3 basis = pose.getBasis().absolute();
  const btVector3 half(basis[0].dot(local), basis[1].dot(local), basis[2].dot(local));
  // Bullet keeps a contact up to the smaller of both shapes' breaking thresholds.
  shape.latticeHandle =
      _lattice.Add(pose.getOrigin(), half, shape.geometry->getMargin(),
                   shape.geometry->getContactBreakingThreshold(gContactBreakingThreshold), &shape);
}

void PhysicsWorldImpl::UntrackOwnObject(ShapeProxy& shape) {
  if (shape.countedMoving) {
    shape.countedMoving = false;
    --_movingOwnObjects;
  }
  if (shape.latticeHandle >= 0) {
    _lattice.Remove(shape.latticeHandle);
    shape.latticeHandle = -1;
  }
  UncountLayer(shape.countedLayer);
}

bool PhysicsWorldImpl::LatticeEligible(const BodyProxy& body) const {
  if (!body.inWorld && body.countedLayer < 0) return false;
  if (body.tag.motion != Motion::Dynamic || body.component == nullptr) return false;
  const PhysicsBody& c = *body.component;
  if (!c._detectCollisions || !c._continuous) return false;
  const ShapeProxy* s = body.tag.shape;
  if (body.shapes.size() != 1 || s == nullptr || s->trigger || s->key.kind != 1) return false;
  // Its own layer is in use (it is counted), so a layer that meets itself never qualifies.
  return (Layers::CollisionMask(body.layer) & _layersInUse) == 0;
}

void PhysicsWorldImpl::PlaceBody(BodyProxy& body, bool onLattice) {
  if (!body.inWorld || body.onLattice == onLattice) return;
  btRigidBody& r = *body.rigid;
  if (onLattice) {
    _world->removeRigidBody(&r);
    _latticeBodies.push_back(&body);
  } else {
    std::erase(_latticeBodies, &body);
    _world->addRigidBody(&r, GroupOf(body.layer), MaskOf(body.layer, body.component->_detectCollisions));
  }
  body.onLattice = onLattice;
}

void PhysicsWorldImpl::ReviewLatticeBodies() {
  _reviewLattice = false;
  for (BodyProxy* b : _movingBodies) {
    const bool want = LatticeEligible(*b);
    if (want != b->onLattice) PlaceBody(*b, want);
  }
  _latticeLayers = 0;
  for (const BodyProxy* b : _latticeBodies) _latticeLayers |= b->tag.queryLayers;
  // Room for the contacts of a few boxes a body, so steps after the first allocate nothing.
  const std::size_t contacts = 4 * _latticeBodies.size() + 64;
  _latticeContacts.reserve(contacts);
  _raw.reserve(contacts);
  _current.reserve(contacts);
  _points.reserve(contacts);
  _events.reserve(contacts);
  _pairs.reserve(contacts);
}

bool PhysicsWorldImpl::BulletHasWork() const {
  // Static objects alone make no pairs (PairAllowed) and Bullet's step would only walk them all.
  return _world->getNonStaticRigidBodies().size() > 0 || _movingOwnObjects > 0;
}

std::size_t PhysicsWorldImpl::ObjectCount() const {
  return static_cast<std::size_t>(_world->getNumCollisionObjects()) + _latticeBodies.size();
}

// ---- The step -----------------------------------------------------------------------------------

void PhysicsWorldImpl::StepLatticeBodies(float seconds) {
  _latticeContacts.clear();
  for (BodyProxy* b : _latticeBodies) {
    btRigidBody& r = *b->rigid;
    ShapeProxy& mine = *b->tag.shape;
    const float radius = mine.key.a;
    // A body that wanted to sleep at the end of the last step sleeps from now (Bullet's islands).
    if (r.getActivationState() == WANTS_DEACTIVATION) r.setActivationState(ISLAND_SLEEPING);
    const bool active = r.isActive();
    if (active) {
      r.applyGravity();
      r.applyDamping(seconds);
      r.integrateVelocities(seconds);
    }
    // What is near at the start of the step is reported, asleep or not, as Bullet's manifolds are;
    // an awake body overlapping a box is pushed out of it and no longer moves into it.
    _near.clear();
    _lattice.FindNear(
        r.getWorldTransform().getOrigin(), radius,
        std::min(contactOffset, mine.geometry->getContactBreakingThreshold(gContactBreakingThreshold)),
        _near);
    for (const BoxLattice::Near& n : _near) {
      auto* box = static_cast<ShapeProxy*>(n.owner);
      _latticeContacts.push_back({&mine, box, n.point, n.normal, n.separation});
      if (!active || n.separation >= 0.0f) continue;
      Reflect(r, n.normal, *box->object);
      Teleport(r, r.getWorldTransform().getOrigin() - n.normal * n.separation);
    }
    if (active) SweepLatticeBody(*b, seconds);
    r.clearForces();
    // Bullet's activation update.
    r.updateDeactivation(seconds);
    if (r.wantsSleeping()) {
      if (r.getActivationState() == ACTIVE_TAG) r.setActivationState(WANTS_DEACTIVATION);
      if (r.getActivationState() == ISLAND_SLEEPING) {
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
      }
    } else if (r.getActivationState() != DISABLE_DEACTIVATION) {
      r.setActivationState(ACTIVE_TAG);
    }
  }
}

void PhysicsWorldImpl::SweepLatticeBody(BodyProxy& body, float seconds) {
  btRigidBody& r = *body.rigid;
  ShapeProxy& mine = *body.tag.shape;
  const float radius = mine.key.a;
  btScalar remaining = seconds;
  btTransform predicted;
  for (int bounce = 0;; ++bounce) {
    r.predictIntegratedTransform(remaining, predicted);
    const btVector3 start = r.getWorldTransform().getOrigin();
    BoxLattice::Hit hit;
    if (!_lattice.Sweep(start, predicted.getOrigin() - start, radius, hit)) {
      r.proceedToTransform(predicted);
      return;
    }
    // Out of bounces: wait at the surface reached rather than move into the next one.
    if (bounce == kMaxBouncesPerStep) return;
    r.predictIntegratedTransform(remaining * hit.fraction, predicted);
    r.proceedToTransform(predicted);
    auto* box = static_cast<ShapeProxy*>(hit.owner);
    Reflect(r, hit.normal, *box->object);
    _latticeContacts.push_back({&mine, box, hit.point, hit.normal, 0.0f});
    remaining *= (1.0f - hit.fraction);
    if (remaining <= SIMD_EPSILON) return;
  }
}

// ---- Queries --------------------------------------------------------------------------------------

void PhysicsWorldImpl::LatticeRaycast(const btVector3& from, const btVector3& to,
                                      btCollisionWorld::RayResultCallback& cb, std::uint32_t mask,
                                      bool /*triggers: lattice bodies have none*/) {
  if ((mask & _latticeLayers) == 0) return;
  const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
  for (BodyProxy* b : _latticeBodies) {
    if ((b->tag.queryLayers & mask) == 0) continue;
    btRigidBody& r = *b->rigid;
    btVector3 lo, hi, normal;
    r.getCollisionShape()->getAabb(r.getWorldTransform(), lo, hi);
    btScalar param = 1.0f;
    if (!btRayAabb(from, to, lo, hi, param, normal)) continue;
    btCollisionWorld::rayTestSingle(fromT, toT, &r, r.getCollisionShape(), r.getWorldTransform(), cb);
  }
}

void PhysicsWorldImpl::LatticeConvexCast(const btConvexShape& shape, const btTransform& from,
                                         const btTransform& to, btCollisionWorld::ConvexResultCallback& cb,
                                         std::uint32_t mask, bool /*triggers*/,
                                         const btCollisionObject* ignore) {
  if ((mask & _latticeLayers) == 0) return;
  btVector3 lo, hi, lo2, hi2;
  shape.getAabb(from, lo, hi);
  shape.getAabb(to, lo2, hi2);
  lo.setMin(lo2);
  hi.setMax(hi2);
  for (BodyProxy* b : _latticeBodies) {
    btRigidBody& r = *b->rigid;
    if ((b->tag.queryLayers & mask) == 0 || &r == ignore) continue;
    btVector3 blo, bhi;
    r.getCollisionShape()->getAabb(r.getWorldTransform(), blo, bhi);
    if (!TestAabbAgainstAabb2(lo, hi, blo, bhi)) continue;
    btCollisionWorld::objectQuerySingle(&shape, from, to, &r, r.getCollisionShape(), r.getWorldTransform(),
                                        cb, 0.0f);
  }
}

void PhysicsWorldImpl::LatticeOverlap(btCollisionObject& probe, btCollisionWorld::ContactResultCallback& cb,
                                      std::uint32_t mask, bool /*triggers*/) {
  if ((mask & _latticeLayers) == 0) return;
  btVector3 lo, hi;
  probe.getCollisionShape()->getAabb(probe.getWorldTransform(), lo, hi);
  for (BodyProxy* b : _latticeBodies) {
    if ((b->tag.queryLayers & mask) == 0) continue;
    btRigidBody& r = *b->rigid;
    btVector3 blo, bhi;
    r.getCollisionShape()->getAabb(r.getWorldTransform(), blo, bhi);
    if (!TestAabbAgainstAabb2(lo, hi, blo, bhi)) continue;
    _world->contactPairTest(&probe, &r, cb);
  }
}

}  // namespace Platform::detail
