/*
 * Moves the rigid bodies at the end of a Bullet step, after the solver has set their velocities.
 * integrateTransforms sends short motions straight to their predicted pose and hands long ones to
 * SweepBody, which casts the shape along its path, advances to the hit, changes the velocity there
 * and repeats with the time left. SweepCallback decides which hits count. Hits pile up in
 * _sweepHits until ClearSweepHits is called, so the list covers a single step only if it is
 * emptied before each one.
 */
#include "platform/physics/detail/DynamicsWorld.h"

#include <algorithm>

#include "platform/physics/detail/PhysicsWorldImpl.h"

namespace Platform::detail {

namespace {

// A fast body bounces at most this many times within one step; past that it waits at the last
// surface it reached until the next step.
constexpr int kMaxBouncesPerStep = 4;

// Finds the first static or kinematic solid shape a body's sweep reaches while moving into it.
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepCallback(btRigidBody& body, const btVector3& from, const btVector3& to, btOverlappingPairCache& pairs)
      : ClosestConvexResultCallback(from, to), _body(&body), _pairs(&pairs) {
    // The cast uses the body's own group and mask; the base class defaults would ignore its
    // layers.
    m_collisionFilterGroup = body.getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = body.getBroadphaseHandle()->m_collisionFilterMask;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == _body || !other->hasContactResponse() || !other->isStaticOrKinematicObject()) return false;
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    // The pair cache's filter applies rules that group and mask cannot express, so the sweep stops
    // only at what the body may also collide with.
    return _pairs->needsBroadphaseCollision(proxy, _body->getBroadphaseHandle());
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
    // Leaving or grazing a surface is no hit: a body that has just bounced must be free to go.
    if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -SIMD_EPSILON) return m_closestHitFraction;
    // Written only for accepted hits, and each accepted hit is nearer than the last, so it ends up
    // belonging to the closest one.
    child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  int child = -1;

 private:
  btRigidBody* _body;
  btOverlappingPairCache* _pairs;
};

}  // namespace

// Clears the old contacts and makes none, so the solver cannot brake a fast body before its sweep
// reflects it.
void DynamicsWorld::createPredictiveContacts(btScalar) {
  releasePredictiveContacts();
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
  btTransform predicted;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    body.setHitFraction(1.0f);
    if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
    body.predictIntegratedTransform(timeStep, predicted);
    // The threshold is a squared distance, and zero turns sweeping off. At 10 units/s a step of
    // 1/60 s covers about 0.167, squared 0.028, which passes a threshold of 0.01.
    btScalar threshold = body.getCcdSquareMotionThreshold();
    if (threshold == 0.0f ||
        (predicted.getOrigin() - body.getWorldTransform().getOrigin()).length2() <= threshold) {
      body.proceedToTransform(predicted);
      continue;
    }
    SweepBody(body, timeStep);
  }
}

void DynamicsWorld::SweepBody(btRigidBody& body, btScalar timeStep) {
  btCollisionShape* shape = body.getCollisionShape();
  btSphereShape sphere(body.getCcdSweptSphereRadius());
  // The sweep test takes only convex shapes, so a compound is represented by a sphere around the
  // body's origin.
  const btConvexShape* swept = shape->isConvex() ? static_cast<const btConvexShape*>(shape)
                                                 : static_cast<const btConvexShape*>(&sphere);
  btOverlappingPairCache& pairs = *getBroadphase()->getOverlappingPairCache();

  btScalar remaining = timeStep;
  btTransform predicted;
  for (int bounce = 0;; ++bounce) {
    body.predictIntegratedTransform(remaining, predicted);
    const btTransform start = body.getWorldTransform();
    if ((predicted.getOrigin() - start.getOrigin()).length2() <= body.getCcdSquareMotionThreshold()) {
      body.proceedToTransform(predicted);
      return;
    }
    btTransform end = predicted;
    // The cast keeps the starting rotation; the turn is applied only when the body proceeds.
    end.setBasis(start.getBasis());
    SweepCallback hit(body, start.getOrigin(), end.getOrigin(), pairs);
    convexSweepTest(swept, start, end, hit, 0.0f);
    if (!hit.hasHit()) {
      body.proceedToTransform(predicted);
      return;
    }
    // Out of bounces: wait at the surface reached rather than move into the next one.
    if (bounce == kMaxBouncesPerStep) return;

    btScalar fraction = hit.m_closestHitFraction;
    // Position is linear in time here, so the fraction of the path is also the fraction of the
    // time.
    body.predictIntegratedTransform(remaining * fraction, predicted);
    body.proceedToTransform(predicted);

    // Reflect at the surface: restitution on the normal part, Coulomb friction on the rest.
    const btVector3 n = hit.m_hitNormalWorld.normalized();
    btVector3 v = body.getLinearVelocity();
    btScalar vn = v.dot(n);
    if (vn < 0.0f) {
      const btCollisionObject* other = hit.m_hitCollisionObject;
      btScalar restitution = body.getRestitution() * other->getRestitution();
      btScalar friction = body.getFriction() * other->getFriction();
      btVector3 tangent = v - vn * n;
      btScalar tangentSpeed = tangent.length();
      // With v (3, -4, 0), n (0, 1, 0), restitution 0.5 and friction 0.2, vn is -4 and
      // normalChange 6; the tangent speed drops from 3 to 1.8 and v becomes (1.8, 2, 0).
      btScalar normalChange = -(1.0f + restitution) * vn;
      if (tangentSpeed > SIMD_EPSILON) {
        // The clamp at zero lets friction stop the slide but never reverse it.
        tangent *= std::max<btScalar>(0.0f, tangentSpeed - friction * normalChange) / tangentSpeed;
      }
      // The linear factor keeps locked axes from gaining speed in a bounce.
      v = (tangent - restitution * vn * n) * body.getLinearFactor();
      body.setLinearVelocity(v);
    }
    _sweepHits.push_back({&body, hit.m_hitCollisionObject, hit.child, hit.m_hitPointWorld, n});
    // A hit at fraction 0 uses no time, so between touching surfaces only the bounce limit ends
    // the loop.
    remaining *= (1.0f - fraction);
    if (remaining <= SIMD_EPSILON) return;
  }
}

}  // namespace Platform::detail
