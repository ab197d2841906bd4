// Many static boxes joining and leaving the physics world at once, against bare Bullet adding and
// removing the same collision objects in the same run (ratios printed at the end). The boxes are a
// W x W picture of touching unit blocks on their own layer, as a finished picture's blocks are; the
// second argument is the number of dynamic spheres the world already holds (0, or a handful resting
// against the picture's face: bodies that stay in Bullet, so each step runs its pair search).
//   Join     the picture's parent is switched on (every block's box shape joins) and one step runs;
//            counter step_ms is the step alone (the physics work of that frame). Goal: a small
//            fraction of what joining cost before (16,384 boxes: at most 5 ms for the step).
//   Leave    the parent is switched off (every box leaves) and one step runs.
//   LeaveOne one block is switched off, as blocks die: one at a time.
// The bare Bullet side: a discrete dynamics world with the Dbvt broadphase, the boxes as sleeping
// static collision objects sharing one box shape, added (or removed) in one go, then one step when
// spheres are present (with none, there is nothing for a step to do).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/BoxShape.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereShape.h"
#include "platform/scene/Engine.h"
#include "support/BareBulletWorld.h"
#include "support/RatioReporter.h"

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kRadius = 0.25f;
constexpr int kBlocksLayer = 8;

// Block centres, row by row from the bottom-left, as a picture is built.
std::vector<btVector3> Grid(int w) {
  std::vector<btVector3> at;
  at.reserve(static_cast<std::size_t>(w) * w);
  for (int i = 0; i < w; ++i) {
    for (int j = 0; j < w; ++j) at.emplace_back(static_cast<float>(j), static_cast<float>(i), 0.0f);
  }
  return at;
}

// Spheres resting against the picture's face, spread over it.
std::vector<btVector3> Spheres(int w, int count) {
  std::vector<btVector3> at;
  for (int k = 0; k < count; ++k) {
    float f = (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
    at.emplace_back(f * static_cast<float>(w - 1), (1.0f - f) * static_cast<float>(w - 1), -0.5f - kRadius);
  }
  return at;
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// ---- Bare Bullet --------------------------------------------------------------------------------

struct BareWorld {
  ZvBench::BareBulletWorld bullet;
  btDiscreteDynamicsWorld& world = bullet.world;
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape sphere{kRadius};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  bool in = false;

  BareWorld(int w, int spheres) {
    world.setForceUpdateAllAabbs(false);
    for (const btVector3& at : Grid(w)) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&box);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      statics.push_back(std::move(o));
    }
    for (const btVector3& at : Spheres(w, spheres)) {
      btVector3 inertia;
      sphere.calculateLocalInertia(1.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &sphere, inertia);
      auto b = std::make_unique<btRigidBody>(info);
      b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
      b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      world.addRigidBody(b.get());
      b->setGravity(btVector3(0, 0, 0));
      bodies.push_back(std::move(b));
    }
  }
  ~BareWorld() {
    if (in) Remove();
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  void Add() {
    for (auto& o : statics) {
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      o->forceActivationState(ISLAND_SLEEPING);
    }
    in = true;
  }
  void Remove() {
    for (auto& o : statics) world.removeCollisionObject(o.get());
    in = false;
  }
  void Step() {
    if (!bodies.empty()) world.stepSimulation(kStep, 0, kStep);
  }
};

void BM_JoinBullet(benchmark::State& state) {
  BareWorld bare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  bare.Step();
  for (auto _ : state) {
    bare.Add();
    bare.Step();
    state.PauseTiming();
    bare.Remove();
    bare.Step();
    state.ResumeTiming();
  }
}

void BM_LeaveBullet(benchmark::State& state) {
  BareWorld bare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  bare.Step();
  for (auto _ : state) {
    state.PauseTiming();
    bare.Add();
    bare.Step();
    bare.Step();
    state.ResumeTiming();
    bare.Remove();
    bare.Step();
  }
}

void BM_LeaveOneBullet(benchmark::State& state) {
  BareWorld bare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  bare.Add();
  bare.Step();
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == bare.statics.size()) {
      state.PauseTiming();
      for (auto& o : bare.statics) {
        bare.world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        o->forceActivationState(ISLAND_SLEEPING);
      }
      next = 0;
      state.ResumeTiming();
    }
    bare.world.removeCollisionObject(bare.statics[next++].get());
  }
  // Back in, so the destructor takes each object out once.
  for (std::size_t i = 0; i < next; ++i) {
    bare.world.addCollisionObject(bare.statics[i].get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }
}

// ---- Ours ---------------------------------------------------------------------------------------

struct OurWorld {
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  SceneObject* picture = nullptr;
  std::vector<SceneObject*> blocks;

  OurWorld(int w, int spheres) {
    world.SetGravity({0, 0, 0});
    picture = &engine.CreateSceneObject("PixelBlocks");
    picture->SetActive(false);
    for (const btVector3& at : Grid(w)) {
      SceneObject& o = engine.CreateSceneObject("Block");
      o.SetLayer(kBlocksLayer);
      o.GetTransform().SetPosition({at.x(), at.y(), at.z()});
      o.AddComponent<BoxShape>();
      o.GetTransform().SetParent(&picture->GetTransform(), true);
      blocks.push_back(&o);
    }
    for (const btVector3& at : Spheres(w, spheres)) {
      SceneObject& o = engine.CreateSceneObject("Sphere");
      o.GetTransform().SetPosition({at.x(), at.y(), at.z()});
      o.AddComponent<SphereShape>().SetRadius(kRadius);
      o.AddComponent<PhysicsBody>().SetUseGravity(false);
    }
    world.Step(kStep);
  }
  // The step of the frame, timed on its own.
  double TimedStep() {
    Clock::time_point start = Clock::now();
    world.Step(kStep);
    return Milliseconds(Clock::now() - start);
  }
};

void BM_JoinOurs(benchmark::State& state) {
  OurWorld ours(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  double step = 0.0;
  for (auto _ : state) {
    ours.picture->SetActive(true);
    step += ours.TimedStep();
    state.PauseTiming();
    ours.picture->SetActive(false);
    ours.world.Step(kStep);
    state.ResumeTiming();
  }
  state.counters["step_ms"] = step / static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(ours.blocks.size());
}

void BM_LeaveOurs(benchmark::State& state) {
  OurWorld ours(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  double step = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    ours.picture->SetActive(true);
    ours.world.Step(kStep);
    ours.world.Step(kStep);
    state.ResumeTiming();
    ours.picture->SetActive(false);
    step += ours.TimedStep();
  }
  state.counters["step_ms"] = step / static_cast<double>(state.iterations());
}

void BM_LeaveOneOurs(benchmark::State& state) {
  OurWorld ours(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  ours.picture->SetActive(true);
  ours.world.Step(kStep);
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == ours.blocks.size()) {
      state.PauseTiming();
      for (SceneObject* o : ours.blocks) o->SetActive(true);
      ours.world.SyncTransforms();
      next = 0;
      state.ResumeTiming();
    }
    ours.blocks[next++]->SetActive(false);
  }
}

void Args(benchmark::internal::Benchmark* b) {
  for (int w : {32, 128}) {
    for (int spheres : {0, 8}) b->Args({w, spheres});
  }
  b->Unit(benchmark::kMillisecond);
}
void OneArgs(benchmark::internal::Benchmark* b) {
  for (int w : {32, 128}) {
    for (int spheres : {0, 8}) b->Args({w, spheres});
  }
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_JoinOurs)->Apply(Args);
BENCHMARK(BM_JoinBullet)->Apply(Args);
BENCHMARK(BM_LeaveOurs)->Apply(Args);
BENCHMARK(BM_LeaveBullet)->Apply(Args);
BENCHMARK(BM_LeaveOneOurs)->Apply(OneArgs);
BENCHMARK(BM_LeaveOneBullet)->Apply(OneArgs);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const char* kind : {"Join", "Leave", "LeaveOne"}) {
    for (int w : {32, 128}) {
      for (int spheres : {0, 8}) {
        std::string args = "/" + std::to_string(w) + "/" + std::to_string(spheres);
        pairs.emplace_back(std::string("BM_") + kind + "Ours" + args,
                           std::string("BM_") + kind + "Bullet" + args);
      }
    }
  }
  ZvBench::RatioReporter reporter(pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
