// Physics against bare Bullet with the same objects, in the same run (ratios printed at the end):
//   Step     one fixed step of W x W static boxes and B moving spheres, contact reports to a
//            component on every sphere included (goal: at most 1.3 times bare Bullet's step); the
//            third argument is continuous collision on both sides (1, as the game's balls have it)
//            or off on both (0: the wrapper's own cost over Bullet's discrete step);
//   Build    a 64 x 64 field of boxes as scene objects with box shapes, plus the first step
//            (goal: at most 1.5 times inserting the same boxes into Bullet, plus its first step);
//   Deactivate  one box of that field (goal: at most 2 times removing one body from Bullet);
//   LatticeStep the Step field with spheres that pass through one another, as the game's balls do
//            (their layer ignores itself, so our world sweeps them against the boxes itself; bare
//            Bullet's spheres get a filter group that meets only the statics).
// The bare Bullet side uses what our world uses: a discrete dynamics world with the Dbvt
// broadphase, static boxes as sleeping static collision objects sharing one box shape, spheres as
// rigid bodies with the same continuous-collision thresholds, and no per-step bounds refresh for
// static objects.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/BoxShape.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereShape.h"
#include "platform/scene/Engine.h"
#include "support/BareBulletWorld.h"
#include "support/RatioReporter.h"

namespace {

using namespace Platform;

constexpr float kStep = 0.02f;
constexpr float kRadius = 0.25f;
// Slow enough for the discrete solver on both sides (Bullet's own fast-body handling would slow
// its spheres down and make its step cheaper).
constexpr float kSpeed = 5.0f;

struct Placement {
  std::vector<Vector3> boxes;
  std::vector<Vector3> walls;  // centres, sizes follow
  std::vector<Vector3> wallSizes;
  std::vector<Vector3> spheres;
  std::vector<Vector3> velocities;
};

// Boxes of size 1 on a grid of spacing 2, walls around, spheres in the corridors between.
Placement MakeField(int w, int b) {
  Placement p;
  for (int i = 0; i < w; ++i) {
    for (int j = 0; j < w; ++j) p.boxes.push_back({2.0f * i, 2.0f * j, 0});
  }
  float span = 2.0f * w;
  float mid = span * 0.5f - 1.0f;
  p.walls = {{-1.5f, mid, 0}, {span - 0.5f, mid, 0}, {mid, -1.5f, 0}, {mid, span - 0.5f, 0}};
  p.wallSizes = {{1, span + 2, 2}, {1, span + 2, 2}, {span + 2, 1, 2}, {span + 2, 1, 2}};
  std::vector<Vector3> spots;
  for (int i = 0; i + 1 < w; ++i) {
    for (int j = 0; j + 1 < w; ++j) {
      for (float dx : {-0.25f, 0.25f}) {
        for (float dy : {-0.25f, 0.25f}) spots.push_back({2.0f * i + 1 + dx, 2.0f * j + 1 + dy, 0});
      }
    }
  }
  std::mt19937 rng(7);
  std::shuffle(spots.begin(), spots.end(), rng);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
  for (int k = 0; k < b && k < static_cast<int>(spots.size()); ++k) {
    float a = angle(rng);
    p.spheres.push_back(spots[k]);
    p.velocities.push_back({std::cos(a) * kSpeed, std::sin(a) * kSpeed, 0});
  }
  return p;
}

// ---- Bare Bullet ------------------------------------------------------------------------------

struct BareWorld {
  ZvBench::BareBulletWorld bullet;
  btDiscreteDynamicsWorld& world = bullet.world;
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape sphere{kRadius};
  std::vector<std::unique_ptr<btBoxShape>> wallShapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  BareWorld() { world.setForceUpdateAllAabbs(false); }
  ~BareWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& s : statics) world.removeCollisionObject(s.get());
  }
  btCollisionObject& AddStatic(btCollisionShape* shape, Vector3 at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->setRestitution(1.0f);
    o->setFriction(1.0f);
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    o->forceActivationState(ISLAND_SLEEPING);
    statics.push_back(std::move(o));
    return *statics.back();
  }
  bool continuous = true;
  bool apart = false;  // spheres meet only the statics
  void AddSphere(Vector3 at, Vector3 v) {
    btVector3 inertia;
    sphere.calculateLocalInertia(1.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &sphere, inertia);
    info.m_restitution = 1.0f;
    info.m_friction = 0.0f;
    auto b = std::make_unique<btRigidBody>(info);
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
    b->setLinearFactor(btVector3(1, 1, 0));
    b->setAngularFactor(btVector3(0, 0, 0));
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setCcdMotionThreshold(continuous ? kRadius * 0.05f : 0.0f);
    b->setCcdSweptSphereRadius(kRadius);
    b->setLinearVelocity(btVector3(v.x, v.y, v.z));
    if (apart) {
      world.addRigidBody(b.get(), 1 << 6, btBroadphaseProxy::StaticFilter);
    } else {
      world.addRigidBody(b.get());
    }
    b->setGravity(btVector3(0, 0, 0));
    bodies.push_back(std::move(b));
  }
  void Build(const Placement& p) {
    for (Vector3 at : p.boxes) AddStatic(&box, at);
    for (std::size_t i = 0; i < p.walls.size(); ++i) {
      Vector3 s = p.wallSizes[i] * 0.5f;
      wallShapes.push_back(std::make_unique<btBoxShape>(btVector3(s.x, s.y, s.z)));
      AddStatic(wallShapes.back().get(), p.walls[i]);
    }
    for (std::size_t i = 0; i < p.spheres.size(); ++i) AddSphere(p.spheres[i], p.velocities[i]);
  }
};

// ---- Ours -------------------------------------------------------------------------------------

int g_contacts = 0;

// What a ball's contact damage does with a report, as far as the physics cost goes: look at it.
struct ContactCounter final : Component {
  void OnContactBegin(const Collision& c) override { g_contacts += static_cast<int>(c.GetContactCount()); }
  void OnContactStay(const Collision& c) override { g_contacts += static_cast<int>(c.GetContactCount()); }
};

constexpr int kApartLayer = 9;

void BuildOurs(Engine& engine, const Placement& p, bool continuous = true, int ballLayer = 0) {
  for (Vector3 at : p.boxes) {
    SceneObject& o = engine.CreateSceneObject("Block");
    o.GetTransform().SetPosition(at);
    o.AddComponent<BoxShape>();
  }
  for (std::size_t i = 0; i < p.walls.size(); ++i) {
    SceneObject& o = engine.CreateSceneObject("Wall");
    o.GetTransform().SetPosition(p.walls[i]);
    o.AddComponent<BoxShape>().SetSize(p.wallSizes[i]);
  }
  for (std::size_t i = 0; i < p.spheres.size(); ++i) {
    SceneObject& o = engine.CreateSceneObject("Ball");
    o.SetLayer(ballLayer);
    o.GetTransform().SetPosition(p.spheres[i]);
    o.AddComponent<SphereShape>().SetRadius(kRadius);
    auto& body = o.AddComponent<PhysicsBody>();
    body.SetUseGravity(false);
    body.SetRestitution(1.0f);
    body.SetFriction(0.0f);
    body.SetLinearFactor({1, 1, 0});
    body.SetAngularFactor({0, 0, 0});
    body.SetContinuousCollision(continuous);
    body.SetVelocity(p.velocities[i]);
    o.AddComponent<ContactCounter>();
  }
}

void StepOurs(benchmark::State& state, bool apart) {
  Placement p = MakeField(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  world.SetGravity({0, 0, 0});
  if (apart) Layers::SetCollides(kApartLayer, kApartLayer, false);
  BuildOurs(engine, p, !apart ? state.range(2) != 0 : true, apart ? kApartLayer : 0);
  std::vector<PhysicsBody*> bodies;
  engine.FindObjectsOfType(bodies);
  // As the game does, every ball's speed is held after each step, so both sides keep their spheres
  // moving at the same speed (bounces alone let it drift up here and down in bare Bullet).
  auto step = [&] {
    world.Step(kStep);
    for (PhysicsBody* b : bodies) b->SetVelocity(b->GetVelocity().Normalized() * kSpeed);
  };
  for (int i = 0; i < 50; ++i) step();  // settle: every object in, pairs formed
  for (auto _ : state) step();
  state.counters["pairs"] = static_cast<double>(world.GetTouchingPairCount());
  state.counters["lattice_bodies"] = static_cast<double>(world.GetLatticeBodyCount());
  Layers::ResetToDefaults();
}

void StepBullet(benchmark::State& state, bool apart) {
  Placement p = MakeField(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  BareWorld bare;
  bare.continuous = apart || state.range(2) != 0;
  bare.apart = apart;
  bare.Build(p);
  auto step = [&] {
    bare.world.stepSimulation(kStep, 0, kStep);
    for (auto& b : bare.bodies) {
      btVector3 v = b->getLinearVelocity();
      btScalar length = v.length();
      b->setLinearVelocity(length > 1e-5f ? v * (kSpeed / length) : btVector3(0, 0, 0));
      b->activate(true);
    }
  };
  for (int i = 0; i < 50; ++i) step();
  for (auto _ : state) step();
  state.counters["manifolds"] = bare.bullet.dispatcher.getNumManifolds();
}

void StepArgs(benchmark::internal::Benchmark* b) {
  for (int ccd : {1, 0}) {
    for (int w : {16, 64, 128}) {
      for (int n : {16, 64, 256}) b->Args({w, n, ccd});
    }
  }
}
void BM_StepOurs(benchmark::State& state) {
  StepOurs(state, false);
}
void BM_StepBullet(benchmark::State& state) {
  StepBullet(state, false);
}
BENCHMARK(BM_StepOurs)->Apply(StepArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepBullet)->Apply(StepArgs)->Unit(benchmark::kMicrosecond);

void LatticeArgs(benchmark::internal::Benchmark* b) {
  for (int w : {16, 64, 128}) {
    for (int n : {16, 256, 1024}) b->Args({w, n});
  }
}
void BM_LatticeStepOurs(benchmark::State& state) {
  StepOurs(state, true);
}
void BM_LatticeStepBullet(benchmark::State& state) {
  StepBullet(state, true);
}
BENCHMARK(BM_LatticeStepOurs)->Apply(LatticeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LatticeStepBullet)->Apply(LatticeArgs)->Unit(benchmark::kMicrosecond);

void BM_BuildOurs64(benchmark::State& state) {
  Placement p = MakeField(64, 0);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    PhysicsWorld& world = PhysicsWorld::Of(*engine);
    state.ResumeTiming();
    BuildOurs(*engine, p);
    world.Step(kStep);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildOurs64)->Unit(benchmark::kMillisecond);

void BM_BuildBullet64(benchmark::State& state) {
  Placement p = MakeField(64, 0);
  for (auto _ : state) {
    state.PauseTiming();
    auto bare = std::make_unique<BareWorld>();
    state.ResumeTiming();
    bare->Build(p);
    bare->world.stepSimulation(kStep, 0, kStep);
    state.PauseTiming();
    bare.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildBullet64)->Unit(benchmark::kMillisecond);

// Each iteration takes out a different box; once all are out they come back, untimed.
void BM_DeactivateOurs(benchmark::State& state) {
  Placement p = MakeField(64, 16);
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  world.SetGravity({0, 0, 0});
  BuildOurs(engine, p);
  world.Step(kStep);
  std::vector<SceneObject*> boxes;
  for (std::size_t i = 0; i < engine.GetActiveScene()->GetObjectCount(); ++i) {
    SceneObject& o = engine.GetActiveScene()->GetObjectAt(i);
    if (o.GetName() == "Block") boxes.push_back(&o);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == boxes.size()) {
      state.PauseTiming();
      for (SceneObject* o : boxes) o->SetActive(true);
      world.SyncTransforms();
      next = 0;
      state.ResumeTiming();
    }
    boxes[next++]->SetActive(false);
  }
}
BENCHMARK(BM_DeactivateOurs);

void BM_RemoveBullet(benchmark::State& state) {
  Placement p = MakeField(64, 16);
  BareWorld bare;
  bare.Build(p);
  bare.world.stepSimulation(kStep, 0, kStep);
  std::size_t count = p.boxes.size();
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == count) {
      state.PauseTiming();
      for (std::size_t i = 0; i < count; ++i) {
        bare.world.addCollisionObject(bare.statics[i].get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        bare.statics[i]->forceActivationState(ISLAND_SLEEPING);
      }
      next = 0;
      state.ResumeTiming();
    }
    bare.world.removeCollisionObject(bare.statics[next++].get());
  }
  // Put everything back so the destructor removes each object once.
  for (std::size_t i = 0; i < next; ++i) {
    bare.world.addCollisionObject(bare.statics[i].get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }
}
BENCHMARK(BM_RemoveBullet);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int ccd : {1, 0}) {
    for (int w : {16, 64, 128}) {
      for (int n : {16, 64, 256}) {
        std::string args = "/" + std::to_string(w) + "/" + std::to_string(n) + "/" + std::to_string(ccd);
        pairs.emplace_back("BM_StepOurs" + args, "BM_StepBullet" + args);
      }
    }
  }
  for (int w : {16, 64, 128}) {
    for (int n : {16, 256, 1024}) {
      std::string args = "/" + std::to_string(w) + "/" + std::to_string(n);
      pairs.emplace_back("BM_LatticeStepOurs" + args, "BM_LatticeStepBullet" + args);
    }
  }
  pairs.emplace_back("BM_BuildOurs64", "BM_BuildBullet64");
  pairs.emplace_back("BM_DeactivateOurs", "BM_RemoveBullet");
  ZvBench::RatioReporter reporter(pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
