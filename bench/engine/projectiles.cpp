// 2,000 projectiles in flight in a field of static boxes, against the same number of plain swept
// spheres through the engine layer, in the same run (ratios printed at the end against both kinds of
// spheres; the fair one is LatticeSpheres, the engine's own swept spheres, the path balls take):
//   Projectiles/<body>  pooled projectiles (a 0.2-unit trigger box, DamageOnTouch aimed at the boxes,
//                Projectile at speed 200: 20 units a second, swept every step) fired by 16 projectile
//                weapons; with <body> 1 the box rides a kinematic body (moved with MovePosition),
//                with 0 the projectile has no body and moves its object. A projectile that hits a
//                box goes back to its pool and is fired again at once from a random corridor spot,
//                so 2,000 are always in flight; the shots are part of the frame;
//   Spheres      2,000 dynamic spheres of the same size at the same speed (the engine's continuous
//                collision sweeps them), bouncing between the same boxes, stepped by Bullet: a static
//                sphere far off on the boxes' layer keeps them out of the lattice the physics layer
//                steps such spheres on otherwise, so this compares the kit against Bullet's bodies;
//   LatticeSpheres  the same spheres on the lattice (nothing but static boxes around them).
// Neither projectiles nor spheres meet each other (their layer does not collide with itself). Times
// are per frame of one physics step; "shots" is the number of shots per frame.
// Allocations: "allocs/shot" counts the global operator new calls made by the shots (the weapon's
// SpawnProjectile, activation included) and "allocs/frame" those of whole frames, once every pool
// is filled and the engine's lists have grown. (Bullet's aligned allocator is not counted.)

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "engine/health/DamageOnTouch.h"
#include "engine/weapons/Projectile.h"
#include "engine/weapons/ProjectileWeapon.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereShape.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "support/CountingNew.h"
#include "support/RatioReporter.h"
#include "tools/pooling/KVSimpleObjectPooler.h"

using ZvBench::allocationCount;

namespace {

using namespace Platform;
using Korvane::Engine::DamageOnTouch;
using Korvane::Engine::Projectile;
using Korvane::Engine::ProjectileWeapon;
using Korvane::Tools::KVSimpleObjectPooler;

constexpr float kStep = 0.02f;
constexpr int kInFlight = 2000;
constexpr int kGuns = 16;
constexpr int kBoxesPerSide = 24;
constexpr float kSpacing = 4.0f;
constexpr float kSize = 0.2f;          // projectile box edge, sphere diameter
constexpr float kSpeedValue = 200.0f;  // ten times the distance per second
constexpr float kSpeed = kSpeedValue / 10.0f;
constexpr int kBoxLayer = 8;
constexpr int kProjectileLayer = 12;

// Unit boxes on a grid, walls around, and the corridor spots between the boxes.
struct Field {
  Field() : engine(EngineSettings{kStep, 1}) {
    Time::SetFixedStep(kStep);
    Layers::SetCollides(kProjectileLayer, kProjectileLayer, false);
    world = &PhysicsWorld::Of(engine);
    for (int i = 0; i < kBoxesPerSide; ++i) {
      for (int j = 0; j < kBoxesPerSide; ++j) Box({kSpacing * i, kSpacing * j, 0}, {1, 1, 1});
    }
    const float span = kSpacing * kBoxesPerSide;
    const float mid = span * 0.5f - kSpacing * 0.5f;
    Box({-kSpacing * 0.5f - 0.5f, mid, 0}, {1, span + 2, 2});
    Box({span - kSpacing * 0.5f + 0.5f, mid, 0}, {1, span + 2, 2});
    Box({mid, -kSpacing * 0.5f - 0.5f, 0}, {span + 2, 1, 2});
    Box({mid, span - kSpacing * 0.5f + 0.5f, 0}, {span + 2, 1, 2});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> offset(-1.0f, 1.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    for (int k = 0; k < 4096; ++k) {
      const int i = static_cast<int>(rng() % (kBoxesPerSide - 1));
      const int j = static_cast<int>(rng() % (kBoxesPerSide - 1));
      spots.push_back(
          {kSpacing * i + kSpacing * 0.5f + offset(rng), kSpacing * j + kSpacing * 0.5f + offset(rng), 0});
      const float a = angle(rng);
      directions.push_back({std::cos(a), std::sin(a), 0});
    }
  }
  ~Field() { Layers::ResetToDefaults(); }

  void Box(Vector3 position, Vector3 size) {
    SceneObject& box = engine.CreateSceneObject("Box");
    box.SetLayer(kBoxLayer);
    box.GetTransform().SetPosition(position);
    box.AddComponent<BoxShape>().SetSize(size);
  }

  // The next corridor spot and flight direction, in a fixed pseudo-random order.
  std::size_t Next() { return next++ % spots.size(); }

  Engine engine;
  PhysicsWorld* world = nullptr;
  std::vector<Vector3> spots;
  std::vector<Vector3> directions;
  std::size_t next = 0;
};

struct Projectiles : Field {
  explicit Projectiles(bool withBody) {
    std::vector<std::unique_ptr<SceneObject>> objects;
    objects.push_back(engine.CreateTemplateObject("Bullet"));
    SceneObject& bullet = *objects[0];
    bullet.SetLayer(kProjectileLayer);
    auto& shape = bullet.AddComponent<BoxShape>();
    shape.SetSize({kSize, kSize, kSize});
    shape.SetTrigger(true);
    if (withBody) bullet.AddComponent<PhysicsBody>().SetKinematic(true);
    bullet.AddComponent<DamageOnTouch>().TargetLayerMask = Layers::Bit(kBoxLayer);
    bullet.AddComponent<Projectile>().Speed = kSpeedValue;
    auto bulletTemplate = std::make_shared<Template>(std::move(objects));

    for (int g = 0; g < kGuns; ++g) {
      SceneObject& object = engine.CreateSceneObject("Gun");
      auto& pooler = object.AddComponent<KVSimpleObjectPooler>();
      pooler.GameObjectToPool = bulletTemplate;
      pooler.PoolSize = kInFlight / kGuns;
      pooler.PoolCanExpand = false;
      pooler.FillObjectPool();
      auto& gun = object.AddComponent<ProjectileWeapon>();
      gun.RandomSpread = false;
      gun.Initialization();
      guns.push_back(&gun);
    }
    // Fill the field, then let the churn of hits and shots settle (and every list grow).
    Refill();
    for (int i = 0; i < 200; ++i) Frame();
  }

  // Fires every free projectile of every gun, each from the next spot.
  int Refill() {
    int fired = 0;
    for (ProjectileWeapon* gun : guns) {
      for (;;) {
        const std::size_t k = Next();
        gun->GetTransform().SetPositionAndRotation(spots[k], Quaternion::LookRotation(directions[k]));
        const long long before = allocationCount.load(std::memory_order_relaxed);
        SceneObject* shot = gun->SpawnProjectile(spots[k], 0, 1, true);
        shotAllocations += allocationCount.load(std::memory_order_relaxed) - before;
        if (shot == nullptr) break;
        ++fired;
      }
    }
    return fired;
  }

  int Frame() {
    engine.RunFrame(kStep);
    return Refill();
  }

  std::vector<ProjectileWeapon*> guns;
  long long shotAllocations = 0;
};

struct Spheres : Field {
  explicit Spheres(bool inBullet) {
    if (inBullet) {
      SceneObject& ball = engine.CreateSceneObject("FarStaticSphere");
      ball.SetLayer(kBoxLayer);
      ball.GetTransform().SetPosition({-1000.0f, -1000.0f, 0.0f});
      ball.AddComponent<SphereShape>().SetRadius(1.0f);
    }
    for (int k = 0; k < kInFlight; ++k) {
      SceneObject& ball = engine.CreateSceneObject("Sphere");
      ball.SetLayer(kProjectileLayer);
      ball.GetTransform().SetPosition(spots[k]);
      ball.AddComponent<SphereShape>().SetRadius(kSize * 0.5f);
      auto& body = ball.AddComponent<PhysicsBody>();
      body.SetUseGravity(false);
      body.SetRestitution(1.0f);
      body.SetFriction(0.0f);
      body.SetAngularFactor({0, 0, 0});
      body.SetLinearFactor({1, 1, 0});
      body.SetVelocity(directions[k] * kSpeed);
    }
    for (int i = 0; i < 50; ++i) engine.RunFrame(kStep);
  }
};

void BM_Projectiles(benchmark::State& state) {
  Projectiles field(state.range(0) != 0);
  long long shots = 0;
  field.shotAllocations = 0;
  const long long before = allocationCount.load();
  for (auto _ : state) shots += field.Frame();
  const auto frames = static_cast<double>(state.iterations());
  state.counters["shots"] = static_cast<double>(shots) / frames;
  state.counters["allocs/shot"] =
      shots > 0 ? static_cast<double>(field.shotAllocations) / static_cast<double>(shots) : 0.0;
  state.counters["allocs/frame"] = static_cast<double>(allocationCount.load() - before) / frames;
}
BENCHMARK(BM_Projectiles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void StepSpheres(benchmark::State& state, bool inBullet) {
  Spheres field(inBullet);
  const long long before = allocationCount.load();
  for (auto _ : state) field.engine.RunFrame(kStep);
  state.counters["allocs/frame"] =
      static_cast<double>(allocationCount.load() - before) / static_cast<double>(state.iterations());
  state.counters["lattice_bodies"] =
      static_cast<double>(PhysicsWorld::Of(field.engine).GetLatticeBodyCount());
}

void BM_Spheres(benchmark::State& state) {
  StepSpheres(state, true);
}
BENCHMARK(BM_Spheres)->Unit(benchmark::kMicrosecond);

void BM_LatticeSpheres(benchmark::State& state) {
  StepSpheres(state, false);
}
BENCHMARK(BM_LatticeSpheres)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Every shot logs its "CHECK : " line at information level.
  Log::SetMinimumLevel(LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  std::vector<std::pair<std::string, std::string>> pairs{{"BM_Projectiles/0", "BM_LatticeSpheres"},
                                                         {"BM_Projectiles/1", "BM_LatticeSpheres"},
                                                         {"BM_Projectiles/0", "BM_Spheres"},
                                                         {"BM_Projectiles/1", "BM_Spheres"}};
  ZvBench::RatioReporter reporter(pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
