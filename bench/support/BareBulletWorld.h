#pragma once
// The baselines' plain Bullet world: the default collision configuration and dispatcher, a Dbvt
// broadphase, the sequential-impulse solver and a discrete dynamics world, with no gravity. Each
// benchmark adds its own objects and settings on top.

#include <btBulletDynamicsCommon.h>

namespace ZvBench {

struct BareBulletWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  BareBulletWorld() { world.setGravity(btVector3(0, 0, 0)); }
  BareBulletWorld(const BareBulletWorld&) = delete;
  BareBulletWorld& operator=(const BareBulletWorld&) = delete;
};

}  // namespace ZvBench
