// 1,000 AI brains whose one state holds a line-of-sight decision evaluated every frame (decision
// interval 0), against the ray casts that decision stands on, in the same run and the same world:
//   BM_LineOfSightBrains  one frame of the brains (each decision casts its ray to the target);
//   BM_SameWorldNoBrains  one frame of the same world with the brains switched off (the frame's
//                         own cost, physics and hooks, without any decision);
//   BM_EngineRays         the same 1,000 rays cast straight through the engine layer.
// "ns/decision" and "ns/ray" divide by 1,000; the ratio printed at the end compares the brains'
// frame with the bare rays (what a decision costs against one ray), and the brains' frame with the
// empty frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ai/decisions/AIDecisionLineOfSightToTarget.h"
#include "engine/layers/LayerManager.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "support/RatioReporter.h"
#include "tools/ai/AIBrain.h"

namespace {

using namespace Platform;
using namespace Korvane::Engine;
using Korvane::Tools::AIBrain;
using Korvane::Tools::AIState;

constexpr int kCount = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// A target at the origin, a ring of walls that hides it from about half the brains, and the brains
// on a 40 x 25 grid around it, each a box on the enemies' layer.
struct Field {
  Field() : engine(EngineSettings{kFrame, 1}) {
    Time::SetFixedStep(kFrame);
    world = &PhysicsWorld::Of(engine);
    target = &Box("Target", LayerManager::PlayerLayer, {0, 0, 0}, {1, 2, 1});
    for (int i = 0; i < 8; ++i) {
      const float x = -28.0f + 8.0f * static_cast<float>(i);
      Box("Wall", LayerManager::PlatformsLayer, {x, 6.0f, 0}, {2, 1, 4});
    }
    for (int i = 0; i < kCount; ++i) {
      SceneObject& o =
          Box("Ai", LayerManager::EnemiesLayer,
              {-40.0f + 2.0f * static_cast<float>(i % 40), -20.0f + 2.0f * static_cast<float>(i / 40), 0},
              {1, 1, 1});
      auto& sight = o.AddComponent<AIDecisionLineOfSightToTarget>();
      auto& brain = o.AddComponent<AIBrain>();
      AIState watch;
      watch.StateName = "Watch";
      // Stays in its state whatever the answer: the decision is asked every frame.
      watch.Transitions.Add({&sight, "", ""});
      brain.States = {watch};
      brain.Target = Ref<SceneObject>(target);
      brains.push_back(&brain);
      origins.push_back(o.GetTransform().GetPosition());
    }
    engine.RunFrames(2);  // starts done, shapes in the world
  }

  SceneObject& Box(const std::string& name, int layer, Vector3 position, Vector3 size) {
    SceneObject& o = engine.CreateSceneObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(position);
    o.AddComponent<BoxShape>().SetSize(size);
    return o;
  }

  Engine engine;
  PhysicsWorld* world = nullptr;
  SceneObject* target = nullptr;
  std::vector<AIBrain*> brains;
  std::vector<Vector3> origins;
};

void PerThousand(benchmark::State& state, const char* name) {
  state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LineOfSightBrains(benchmark::State& state) {
  Field field;
  for (auto _ : state) field.engine.RunFrame(kFrame);
  PerThousand(state, "s/decision");
}

void BM_SameWorldNoBrains(benchmark::State& state) {
  Field field;
  for (AIBrain* brain : field.brains) brain->BrainActive = false;
  for (auto _ : state) field.engine.RunFrame(kFrame);
  PerThousand(state, "s/brain");
}

void BM_EngineRays(benchmark::State& state) {
  Field field;
  const Vector3 to = field.target->GetTransform().GetPosition();
  int clear = 0;
  for (auto _ : state) {
    for (const Vector3& from : field.origins) {
      const Vector3 d = to - from;
      clear +=
          field.world->Raycast(from, d, d.Length(), LayerManager::ObstaclesLayerMask, QueryTriggers::Collide)
              ? 0
              : 1;
    }
  }
  benchmark::DoNotOptimize(clear);
  PerThousand(state, "s/ray");
}

BENCHMARK(BM_EngineRays)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SameWorldNoBrains)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineOfSightBrains)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  ZvBench::RatioReporter reporter(std::vector<std::pair<std::string, std::string>>{
      {"BM_LineOfSightBrains", "BM_EngineRays"}, {"BM_LineOfSightBrains", "BM_SameWorldNoBrains"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
