#pragma once
// Internal: Bullet's discrete dynamics world with our own continuous collision.
//
// Bullet's speculative contacts stop a fast body at the surface with zero restitution, so a ball
// with restitution 1 loses its normal speed and bounces at the wrong angle. Here a fast body (one
// moving more than its CCD threshold in a step) is swept instead: at the time of impact it is
// reflected with the contact's restitution and friction and travels on for the rest of the step,
// up to a few bounces. Sweeps only test static and kinematic shapes (bodies meet each other in the
// discrete solver). Every sweep hit is recorded so contact reports include it.

#include <vector>

#include "platform/physics/detail/Bullet.h"

namespace Platform::detail {

struct SweepHit {
  btRigidBody* body;
  const btCollisionObject* other;
  int otherChild;  // child index when the other object is a compound, else -1
  btVector3 point;
  btVector3 normal;  // from the other object towards the body
};

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {}

  /// Sweep hits of the last step.
  const std::vector<SweepHit>& SweepHits() const { return _sweepHits; }
  void ClearSweepHits() { _sweepHits.clear(); }

 protected:
  void createPredictiveContacts(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;

 private:
  void SweepBody(btRigidBody& body, btScalar timeStep);
  std::vector<SweepHit> _sweepHits;
};

}  // namespace Platform::detail
