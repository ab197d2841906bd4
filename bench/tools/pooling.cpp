// Taking a clone from a pool and handing it back against making a clone of the same template and
// destroying it, in the same run. Prints the ratio pool / clone after the usual table, and the heap
// allocations per shot (counted by the global operator new below) once the pool is filled.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "support/CountingNew.h"
#include "support/RatioReporter.h"
#include "tools/pooling/KVPoolableObject.h"
#include "tools/pooling/KVSimpleObjectPooler.h"

using ZvBench::allocationCount;

namespace {

using Korvane::Tools::KVPoolableObject;
using Korvane::Tools::KVSimpleObjectPooler;

// A projectile's own behaviour: it moves every frame it is in play.
class Mover : public Platform::Component {
 public:
  float speed = 10.0f;

 protected:
  void OnFrame() override {
    GetTransform().SetPosition(GetTransform().GetPosition() + Platform::Vector3{speed, 0.0f, 0.0f});
  }
};
class Trail : public Platform::Component {};

// A projectile: a pooled object with a lifetime and a mover, and a child carrying its trail.
std::shared_ptr<Platform::Template> Projectile(Platform::Engine& engine) {
  std::vector<std::unique_ptr<Platform::SceneObject>> objects;
  objects.push_back(engine.CreateTemplateObject("Projectile"));
  objects.push_back(engine.CreateTemplateObject("Trail"));
  Platform::SceneObject& root = *objects[0];
  root.AddComponent<KVPoolableObject>().LifeTime = 2.0f;
  root.AddComponent<Mover>();
  objects[1]->GetTransform().SetParent(&root.GetTransform(), false);
  objects[1]->AddComponent<Trail>();
  return std::make_shared<Platform::Template>(std::move(objects));
}

// Shots come in batches of 64 with a frame after each, as frames pass between shots in play (the
// engine drops the delayed calls cancelled meanwhile at the next frame). Only the shots are timed,
// by hand, so the frame and the timer's own cost stay out; times are per batch of 64 shots.
constexpr int kShotsPerBatch = 64;

template <class Shot>
void RunBatches(benchmark::State& state, Platform::Engine& engine, Shot&& shot) {
  long long shotAllocations = 0;
  for (auto _ : state) {
    const long long before = allocationCount.load();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kShotsPerBatch; ++i) shot();
    const auto end = std::chrono::steady_clock::now();
    shotAllocations += allocationCount.load() - before;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    engine.RunFrame();
  }
  const double shots = static_cast<double>(state.iterations()) * kShotsPerBatch;
  state.counters["allocs/shot"] = static_cast<double>(shotAllocations) / shots;
  state.counters["s/shot"] =
      benchmark::Counter(shots, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CloneAndDestroy(benchmark::State& state) {
  Platform::Engine engine;
  auto projectile = Projectile(engine);
  RunBatches(state, engine, [&] {
    Platform::SceneObject& clone = engine.Instantiate(*projectile);
    benchmark::DoNotOptimize(&clone);
    engine.Destroy(clone);
    engine.FlushDestroyed();
  });
}

void BM_PoolTakeAndReturn(benchmark::State& state) {
  Platform::Engine engine;
  auto pooler = std::make_unique<KVSimpleObjectPooler>();
  pooler->GameObjectToPool = Projectile(engine);
  pooler->PoolSize = 20;
  auto& pool = static_cast<KVSimpleObjectPooler&>(engine.CreateSceneObject("Gun").AddComponent(
      std::move(pooler), Platform::TypeIdOf<KVSimpleObjectPooler>()));
  // Some clones in play, as in a fight: the scan passes them.
  for (int i = 0; i < 5; ++i) pool.GetPooledGameObject()->SetActive(true);
  // One batch first, so the engine's list of delayed calls has grown to the size it keeps.
  for (int i = 0; i < kShotsPerBatch; ++i) {
    Platform::SceneObject* warm = pool.GetPooledGameObject();
    warm->SetActive(true);
    warm->SetActive(false);
  }
  engine.RunFrame();
  RunBatches(state, engine, [&] {
    Platform::SceneObject* clone = pool.GetPooledGameObject();
    clone->SetActive(true);
    benchmark::DoNotOptimize(clone);
    clone->SetActive(false);
  });
}

BENCHMARK(BM_CloneAndDestroy)->UseManualTime();
BENCHMARK(BM_PoolTakeAndReturn)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ZvBench::RatioReporter reporter(
      std::vector<std::pair<std::string, std::string>>{{"BM_PoolTakeAndReturn", "BM_CloneAndDestroy"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
