// Resuming 10,000 routines that each wait one frame, against 10,000 std::function calls.
// Prints ns per routine (items per second) and the ratio at the end.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/detail/RoutineScheduler.h"
#include "support/RatioReporter.h"

namespace {

constexpr int Count = 10000;
int g_ticks = 0;

struct Host : Platform::Component {
  Platform::Routine Tick() {
    for (;;) {
      ++g_ticks;
      co_await Platform::NextFrame();
    }
  }
};

void BM_Resume10kRoutines(benchmark::State& state) {
  Platform::Engine engine;
  auto& host = engine.CreateSceneObject("Host").AddComponent<Host>();
  for (int i = 0; i < Count; ++i) host.StartRoutine(host.Tick());
  engine.RunFrame();
  // A whole frame: the routines phase is all there is to do in it.
  for (auto _ : state) engine.RunFrame();
  state.SetItemsProcessed(state.iterations() * Count);
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * Count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Resume10kRoutines);

void BM_StdFunctionCalls10k(benchmark::State& state) {
  std::vector<std::function<void()>> calls;
  for (int i = 0; i < Count; ++i) calls.emplace_back([] { ++g_ticks; });
  for (auto _ : state) {
    for (auto& f : calls) f();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_StdFunctionCalls10k);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ZvBench::RatioReporter reporter(
      std::vector<std::pair<std::string, std::string>>{{"BM_Resume10kRoutines", "BM_StdFunctionCalls10k"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
