// One engine frame over 10,000 components with an empty OnFrame, against a plain loop of 10,000
// virtual calls (goal: at most 3 times the baseline). The ratio is printed at the end.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "support/RatioReporter.h"

namespace {

constexpr int Count = 10000;

struct Empty : Platform::Component {
  void OnFrame() override { benchmark::ClobberMemory(); }
};

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct Plain : PlainBase {
  void Update() override { benchmark::ClobberMemory(); }
};

void BM_EngineFrame10k(benchmark::State& state) {
  Platform::Engine engine;
  // Ten components per object, as a scene of small objects has.
  for (int i = 0; i < Count / 10; ++i) {
    auto& o = engine.CreateSceneObject("O");
    for (int k = 0; k < 10; ++k) o.AddComponent<Empty>();
  }
  engine.RunFrame();  // starts
  for (auto _ : state) engine.RunFrame();
  state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_EngineFrame10k);

// The compiler would otherwise guess the one class here, test for it and inline its body, leaving
// no call at all; the baseline is meant to make a real virtual call per item.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-devirtualize-speculatively", "no-devirtualize")))
#endif
void BM_PlainVirtualLoop10k(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> items;
  for (int i = 0; i < Count; ++i) items.push_back(std::make_unique<Plain>());
  for (auto _ : state) {
    for (auto& p : items) p->Update();
  }
  state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_PlainVirtualLoop10k);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ZvBench::RatioReporter reporter(
      std::vector<std::pair<std::string, std::string>>{{"BM_EngineFrame10k", "BM_PlainVirtualLoop10k"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
