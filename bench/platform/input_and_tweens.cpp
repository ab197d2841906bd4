// Input delivery and tween updates against hand-written equivalents measured in the same run.
//
// - BM_TapThroughInputSystem queues a pointer press and release and delivers them: the queue, the
//   control table, the binding evaluation and the started / performed / cancelled callbacks.
//   Baseline BM_TapDirectCallbacks calls the same three callback lists directly.
// - BM_TweenSequences advances N playing sequences (a move joined with a scale each).
//   Baseline BM_DirectTransformWrites writes the same eased positions and scales by hand.
// After the usual table a reporter prints each ratio (benchmark / baseline, same argument).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "support/RatioReporter.h"

namespace {

using namespace Platform;

InputSettings TapSettings() {
  return *InputSettings::Parse(
      R"({"actions": [{"name": "Tap", "type": "Button", "bindings": ["<Pointer>/press", "<Touchscreen>/press"]}]})",
      "bench");
}

void BM_TapDirectCallbacks(benchmark::State& state) {
  InputActionSet set(TapSettings());
  InputAction& tap = *set.FindAction("Tap");
  long long calls = 0;
  tap.started.Add([&](const InputCallbackContext&) { ++calls; });
  tap.performed.Add([&](const InputCallbackContext&) { ++calls; });
  tap.canceled.Add([&](const InputCallbackContext&) { ++calls; });
  InputCallbackContext context;
  context.action = &tap;
  for (auto _ : state) {
    context.value = {1, 0};
    tap.started.Invoke(context);
    tap.performed.Invoke(context);
    context.value = {0, 0};
    tap.canceled.Invoke(context);
    benchmark::DoNotOptimize(calls);
  }
}

void BM_TapThroughInputSystem(benchmark::State& state) {
  InputSystem input;
  input.SetSettings(TapSettings());
  InputActionSet set(input.Settings());
  input.AddActionSet(set);
  InputAction& tap = *set.FindAction("Tap");
  long long calls = 0;
  tap.started.Add([&](const InputCallbackContext&) { ++calls; });
  tap.performed.Add([&](const InputCallbackContext&) { ++calls; });
  tap.canceled.Add([&](const InputCallbackContext&) { ++calls; });
  double time = 0;
  for (auto _ : state) {
    input.QueuePointer(PointerPhase::Down, {100, 200});
    input.QueuePointer(PointerPhase::Up, {100, 200});
    input.ProcessEvents(time += 0.016);
    benchmark::DoNotOptimize(calls);
  }
  if (calls != static_cast<long long>(state.iterations()) * 3) state.SkipWithError("callbacks missed");
}

// One engine for every tween benchmark: only one may exist at a time.
Engine& SharedEngine() {
  static Engine engine;
  return engine;
}

std::vector<SceneObject*> MakeObjects(int count) {
  std::vector<SceneObject*> objects;
  for (int i = 0; i < count; ++i) objects.push_back(&SharedEngine().CreateSceneObject("tweened"));
  return objects;
}

void DestroyAll(const std::vector<SceneObject*>& objects) {
  for (SceneObject* o : objects) SharedEngine().Destroy(*o);
  SharedEngine().FlushDestroyed();
}

void BM_DirectTransformWrites(benchmark::State& state) {
  const std::vector<SceneObject*> objects = MakeObjects(static_cast<int>(state.range(0)));
  double elapsed = 0;
  for (auto _ : state) {
    elapsed += 1e-6;
    // Each object eases on its own clock, as hand-animated objects would.
    for (SceneObject* o : objects) {
      const float t = EaseValue(Ease::OutQuad, static_cast<float>(elapsed / 1e6));
      o->GetTransform().SetPosition(Vector3::LerpUnclamped({0, 0, 0}, {1, 2, 3}, t));
      o->GetTransform().SetLocalScale(Vector3::LerpUnclamped({1, 1, 1}, {2, 2, 2}, t));
    }
    benchmark::ClobberMemory();
  }
  DestroyAll(objects);
}

void BM_TweenSequences(benchmark::State& state) {
  const std::vector<SceneObject*> objects = MakeObjects(static_cast<int>(state.range(0)));
  TweenSystem& tweens = Tween::SystemOf(SharedEngine());
  for (SceneObject* o : objects) {
    // Long enough never to finish while measured.
    Tween::Sequence().Append(Tween::Move(*o, {1, 2, 3}, 1e6f)).Join(Tween::Scale(*o, {2, 2, 2}, 1e6f)).Play();
  }
  for (auto _ : state) {
    tweens.Update(1e-6f, 1e-6f);
    benchmark::ClobberMemory();
  }
  tweens.KillEverything();
  DestroyAll(objects);
}

BENCHMARK(BM_TapDirectCallbacks)->Arg(1);
BENCHMARK(BM_TapThroughInputSystem)->Arg(1);
BENCHMARK(BM_DirectTransformWrites)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_TweenSequences)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ZvBench::RatioReporter reporter({
      {"BM_TapThroughInputSystem/1", "BM_TapDirectCallbacks/1"},
      {"BM_TweenSequences/10", "BM_DirectTransformWrites/10"},
      {"BM_TweenSequences/100", "BM_DirectTransformWrites/100"},
      {"BM_TweenSequences/1000", "BM_DirectTransformWrites/1000"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
