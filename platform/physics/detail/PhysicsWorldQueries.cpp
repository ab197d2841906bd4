// The physics world, part three: queries against the synced world (rays, sweeps of a convex
// shape, overlaps), filtered by layer mask and trigger rule, answered in a stable order.
#include <algorithm>
#include <cmath>

#include "platform/physics/CollisionShape.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/detail/BoxLattice.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"
#include "platform/scene/SceneObject.h"

namespace Platform::detail {

namespace {

// Each query brings the world up to date first, then hands one collector to Bullet and afterwards
// to the lattice search, so both halves compete for the same closest hit or fill the same list.
// The filter runs twice: on whole objects before the costly narrow test, then on the single shape
// a result resolves to. Rays take a walk of their own that solves plain boxes exactly and leaves
// other shapes to Bullet. Results leave as components, with ids settling the order wherever
// several are returned.
struct QueryFilter {
  std::uint32_t mask;
  bool triggers;
  const btCollisionObject* ignore;
  // A coarse test on the whole object: one shared layer bit is enough to pass. An object can carry
  // several shapes, so a pass here does not settle which of them may be reported.
  bool Accepts(const btCollisionObject* o) const {
    if (o == ignore) return false;
    const ObjectTag& t = TagOf(o);
    return (t.queryLayers & mask) != 0 && (triggers || !t.trigger);
  }
  // The exact test, on the shape that was hit. A null shape, one that could not be resolved, is
  // refused here, so the collectors may use what passes without another check.
  bool AcceptsShape(const ShapeProxy* s) const {
    return s != nullptr && Layers::Contains(mask, s->layer) && (triggers || !s->trigger);
  }
};

class RayCollector final : public btCollisionWorld::RayResultCallback {
 public:
  struct Hit {
    float fraction;
    ShapeProxy* shape;
    btVector3 normal;
  };
  // With all set, every accepted hit is kept; otherwise hits holds at most one entry, the nearest
  // so far.
  RayCollector(const PhysicsWorldImpl& world, QueryFilter filter, bool all)
      : _world(&world), _filter(filter), _all(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return _filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index as the triangle index; an object with a
    // single shape has no shape info and gives -1.
    int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    ShapeProxy* s = _world->ResolveShape(r.m_collisionObject, child);
    // Returning the unchanged fraction keeps a refused shape from shortening the ray, so shapes
    // behind it can still be found.
    if (!_filter.AcceptsShape(s)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The closest fraction is left as it was, since lowering it would cut off the hits farther
    // along that this mode must also collect.
    if (_all) {
      hits.push_back({r.m_hitFraction, s, n});
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
    // Strictly less: of two hits at the same fraction the first one reported stays.
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      hits.assign(1, {r.m_hitFraction, s, n});
    }
    return m_closestHitFraction;
  }
  std::vector<Hit> hits;

 private:
  const PhysicsWorldImpl* _world;
  QueryFilter _filter;
  bool _all;
};

class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCollector(const PhysicsWorldImpl& world, QueryFilter filter, btVector3 motion)
      : _world(&world), _filter(filter), _motion(motion) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return _filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    ShapeProxy* s = _world->ResolveShape(r.m_hitCollisionObject, child);
    if (!_filter.AcceptsShape(s)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The normal must oppose the motion. Moving along (0, 0, -1), a face with normal (0, 0, 1)
    // gives -1 and counts; a wall with normal (1, 0, 0) gives 0 and is passed over.
    if (rejectLeaving && n.dot(_motion) >= -SIMD_EPSILON) return m_closestHitFraction;
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      shape = s;
      normal = n;
      // Despite the field's name, Bullet's sweep gives this point in world space, so it needs no
      // transform.
      point = r.m_hitPointLocal;
    }
    return m_closestHitFraction;
  }
  bool rejectLeaving = false;
  ShapeProxy* shape = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};

 private:
  const PhysicsWorldImpl* _world;
  QueryFilter _filter;
  btVector3 _motion;
};

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const PhysicsWorldImpl& world, QueryFilter filter, const btCollisionObject& probe)
      : _world(&world), _filter(filter), _probe(&probe) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return _filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet can also report points where a gap remains. A distance of exactly zero, just
    // touching, counts as an overlap.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe may come as either side of the pair, and the child index has to be taken from the
    // same side as the other object.
    bool probeFirst = w0->getCollisionObject() == _probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ShapeProxy* s = _world->ResolveShape(other, probeFirst ? index1 : index0);
    if (!_filter.AcceptsShape(s)) return 0;
    // One shape can yield several contact points but must be listed, and counted, once.
    if (std::find(shapes.begin(), shapes.end(), s) == shapes.end()) shapes.push_back(s);
    return 0;
  }
  std::vector<ShapeProxy*> shapes;

 private:
  const PhysicsWorldImpl* _world;
  QueryFilter _filter;
  const btCollisionObject* _probe;
};

// The point of the box nearest to p, or p itself when inside. The callers subtract it to get the
// shortest way out of the core box, and so the distance and the normal.
btVector3 Clamp(const btVector3& p, const btVector3& lo, const btVector3& hi) {
  return {std::clamp(p.x(), lo.x(), hi.x()), std::clamp(p.y(), lo.y(), hi.y()),
          std::clamp(p.z(), lo.z(), hi.z())};
}

// A ray against a box shape, answered exactly in the box's own frame: the solid is the core box
// rounded by the margin, as contacts and the lattice sweep see it. A ray that starts inside reports
// nothing, as Bullet's own ray test does for any convex shape.
void RayVersusBox(const btBoxShape& box, const btCollisionObject& object, const btVector3& from,
                  const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
  const btTransform& pose = object.getWorldTransform();
  // The pose only rotates and moves, so lengths and fractions along the ray are the same in both
  // frames.
  const btVector3 p = pose.invXform(from), d = pose.invXform(to) - p;
  const btVector3 core = box.getHalfExtentsWithoutMargin();
  const float margin = box.getMargin();
  if ((p - Clamp(p, -core, core)).length2() <= margin * margin) return;
  // The rounded edges are solved on the stretch of the ray around the box only: over the whole of a
  // long ray, the precision they need is lost and rays through edges or corners miss.
  const btVector3 reach = core + btVector3(margin, margin, margin);
  float enter = 0.0f, exit = 1.0f;
  // Narrows the ray to the part inside the box grown by the margin, one axis at a time. With reach
  // 1, p = -5 and d = 10, the axis gives 0.4 to 0.6. A ray parallel to an axis is only checked for
  // lying between its two faces.
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(p[i]) > reach[i]) return;
      continue;
    }
    float ta = (-reach[i] - p[i]) / d[i], tb = (reach[i] - p[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    enter = std::max(enter, ta);
    exit = std::min(exit, tb);
    if (enter > exit) return;
  }
  const float length = d.length();
  // Padding on both sides, as a fraction of the ray. For reach (1, 1, 1) and margin 0.1 it is
  // about 1.83 units, or 0.018 of a ray 100 long. A ray of no length takes the whole range instead
  // of dividing by zero.
  const float back = length > 0.0f ? (reach.length() + margin) / length : 1.0f;
  const float t0 = std::max(0.0f, enter - back), t1 = std::min(1.0f, exit + back);
  const btVector3 p0 = p + d * t0, d0 = d * (t1 - t0);
  float local;
  if (!SweepRoundedBox(p0, d0, -core, core, margin, local)) return;
  // Back from the shortened stretch to the whole ray: with t0 = 0.4 and t1 = 0.6, a local 0.5 is
  // 0.5 overall.
  const float t = t0 + local * (t1 - t0);
  // Written as a negation so that a NaN is dropped as well.
  if (!(t < cb.m_closestHitFraction)) return;
  const btVector3 q = p0 + d0 * local;
  // On the rounded surface the way from the nearest core point to the hit is the outward normal,
  // about as long as the margin.
  btVector3 n = q - Clamp(q, -core, core);
  // Both sides are squared, so 0.25 stands for half the margin; anything shorter is too small to
  // give a reliable direction.
  if (n.length2() <= 0.25f * margin * margin || n.length2() <= 1e-12f) {
    // No margin to round by: the face whose plane the hit is farthest beyond.
    int axis = 0;
    float excess = -SIMD_INFINITY;
    for (int i = 0; i < 3; ++i) {
      const float e = std::fabs(q[i]) - core[i];
      if (e > excess) {
        excess = e;
        axis = i;
      }
    }
    n = btVector3(0, 0, 0);
    n[axis] = q[axis] < 0.0f ? -1.0f : 1.0f;
  }
  // No shape info, because the box is the object's own shape and not a child. The normal is
  // already turned to world space, hence the true below.
  btCollisionWorld::LocalRayResult result(&object, nullptr, pose.getBasis() * n.normalized(), t);
  cb.addSingleResult(result, true);
}

// Bullet's ray walk over the broadphase, with box shapes answered by RayVersusBox instead of the
// general convex cast (which is slower and reports grazing hits early or not at all).
class RayWalk final : public btBroadphaseRayCallback {
 public:
  // Fills in what the broadphase needs to test bounds against the ray. The direction is
  // normalized, so m_lambda_max is the ray's length: from the origin to (3, 4, 0) it is 5. The two
  // points must differ, or there is no direction to normalize.
  RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb)
      : _from(from),
        _to(to),
        _fromT(btQuaternion::getIdentity(), from),
        _toT(btQuaternion::getIdentity(), to),
        _cb(&cb) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a huge inverse in place of a division by zero.
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f ? 1u : 0u;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than a hit at the very start.
    if (_cb->m_closestHitFraction == 0.0f) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!_cb->needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    // Only an object whose whole shape is a box comes here; a box inside a compound has the
    // compound's type and goes through Bullet's test.
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      RayVersusBox(*static_cast<const btBoxShape*>(shape), *object, _from, _to, *_cb);
    } else {
      btCollisionWorld::rayTestSingle(_fromT, _toT, object, shape, object->getWorldTransform(), *_cb);
    }
    return true;
  }

 private:
  btVector3 _from, _to;
  btTransform _fromT, _toT;
  btCollisionWorld::RayResultCallback* _cb;
};

// The object is the one carrying the shape, which may be a child of the body's object; body stays
// null for a shape without one.
void FillHit(RaycastHit& hit, ShapeProxy& s, Vector3 point, Vector3 normal, float distance) {
  hit.point = point;
  hit.normal = normal.Normalized();
  hit.distance = distance;
  hit.shape = s.component;
  hit.body = s.body != nullptr ? s.body->component : nullptr;
  hit.object = &s.component->GetSceneObject();
}

}  // namespace

bool PhysicsWorldImpl::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t mask,
                               QueryTriggers triggers, RaycastHit* hit) {
  Vector3 dir = direction.Normalized();
  // The negated comparison refuses a NaN distance along with zero and negative ones. On every
  // false return, hit is left untouched.
  if (dir == Vector3::Zero() || !(maxDistance > 0.0f)) return false;
  // Changes to shapes, bodies and transforms are queued, so without this the query would see the
  // world as it was before them.
  Sync();
  // Keeps the end point finite when a caller asks for an infinite distance.
  maxDistance = std::min(maxDistance, 1e8f);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  RayCollector cb(*this, {mask, triggers == QueryTriggers::Collide, nullptr}, false);
  RayWalk walk(from, to, cb);
  _world->getBroadphase()->rayTest(from, to, walk);
  // Lattice bodies are held in a list apart from Bullet's world, so the walk above does not meet
  // them. Sharing the collector lets the nearer hit win.
  LatticeRaycast(from, to, cb, mask, triggers == QueryTriggers::Collide);
  if (cb.hits.empty()) return false;
  if (hit != nullptr) {
    const auto& h = cb.hits.front();
    FillHit(*hit, *h.shape, origin + dir * (maxDistance * h.fraction), FromBt(h.normal),
            maxDistance * h.fraction);
  }
  return true;
}

std::size_t PhysicsWorldImpl::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                         std::uint32_t mask, QueryTriggers triggers,
                                         std::vector<RaycastHit>& out) {
  // Cleared before the early return, so a refused ray leaves no results of an earlier call behind.
  out.clear();
  Vector3 dir = direction.Normalized();
  if (dir == Vector3::Zero() || !(maxDistance > 0.0f)) return 0;
  Sync();
  maxDistance = std::min(maxDistance, 1e8f);
  RayCollector cb(*this, {mask, triggers == QueryTriggers::Collide, nullptr}, true);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  RayWalk walk(from, to, cb);
  _world->getBroadphase()->rayTest(from, to, walk);
  LatticeRaycast(from, to, cb, mask, triggers == QueryTriggers::Collide);
  // Nearest first, with equal fractions ordered by id, so the order of different shapes does not
  // depend on how the broadphase visits them.
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const RayCollector::Hit& x, const RayCollector::Hit& y) {
                     return x.fraction != y.fraction ? x.fraction < y.fraction : x.shape->id < y.shape->id;
                   });
  for (const auto& h : cb.hits) {
    RaycastHit& hit = out.emplace_back();
    FillHit(hit, *h.shape, origin + dir * (maxDistance * h.fraction), FromBt(h.normal),
            maxDistance * h.fraction);
  }
  return out.size();
}

// The shape keeps one rotation for the whole sweep. The object given as ignore is skipped in both
// searches, which lets a caller sweep from inside its own object.
bool PhysicsWorldImpl::ConvexCast(const btConvexShape& shape, Vector3 origin, Quaternion rotation,
                                  Vector3 direction, float maxDistance, std::uint32_t mask,
                                  QueryTriggers triggers, RaycastHit* hit, const btCollisionObject* ignore) {
  Vector3 dir = direction.Normalized();
  if (dir == Vector3::Zero() || !(maxDistance > 0.0f)) return false;
  Sync();
  maxDistance = std::min(maxDistance, 1e8f);
  btTransform from = MakeTransform(origin, rotation);
  btTransform to = MakeTransform(origin + dir * maxDistance, rotation);
  SweepCollector cb(*this, {mask, triggers == QueryTriggers::Collide, ignore}, ToBt(dir));
  _world->convexSweepTest(&shape, from, to, cb, 0.0f);
  LatticeConvexCast(shape, from, to, cb, mask, triggers == QueryTriggers::Collide, ignore);
  if (cb.shape == nullptr) return false;
  if (hit != nullptr) {
    // The distance is how far the shape travels before it touches, not how far the contact point
    // lies from the origin.
    FillHit(*hit, *cb.shape, FromBt(cb.point), FromBt(cb.normal), maxDistance * cb.m_closestHitFraction);
  }
  return true;
}

// Returns the number of all shapes found, even with firstOnly, which limits just what goes into
// out. A null out asks for the count alone.
std::size_t PhysicsWorldImpl::Overlap(btCollisionShape& shape, Vector3 center, Quaternion rotation,
                                      std::uint32_t mask, QueryTriggers triggers,
                                      std::vector<CollisionShape*>* out, bool firstOnly) {
  if (out != nullptr) out->clear();
  Sync();
  // The probe lives for this call only and is never added to the world.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(MakeTransform(center, rotation));
  OverlapCollector cb(*this, {mask, triggers == QueryTriggers::Collide, nullptr}, probe);
  _world->contactTest(&probe, cb);
  LatticeOverlap(probe, cb, mask, triggers == QueryTriggers::Collide);
  // Sorting comes before the copy, so firstOnly yields the lowest id and not whichever shape was
  // met first.
  std::sort(cb.shapes.begin(), cb.shapes.end(),
            [](const ShapeProxy* x, const ShapeProxy* y) { return x->id < y->id; });
  if (out != nullptr) {
    for (ShapeProxy* s : cb.shapes) {
      out->push_back(s->component);
      if (firstOnly) break;
    }
  }
  return cb.shapes.size();
}

}  // namespace Platform::detail
