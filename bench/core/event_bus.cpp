// Event bus dispatch against the cheapest possible dispatch: a plain loop of virtual calls over the
// same listeners. The listeners are of three kinds, in turn, with handlers the compiler may not
// inline, so both sides make real indirect calls (one kind alone lets it turn the loop into adds). Prints,
// after the usual table, the ratio bus / plain loop for each subscriber count (a reporter collects both
// timings of the same run) and the heap allocations per raised event (counted by the global operator new
// below).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "core/events/EventRegister.h"
#include "core/events/GamePointsEvent.h"
#include "support/CountingNew.h"
#include "support/RatioReporter.h"

using ZvBench::allocationCount;

namespace {

using Korvane::Engine::GamePointsEvent;
using Korvane::Engine::PointsMethods;
using Korvane::Tools::EventRegister;
using Korvane::Tools::KVEventListener;
using Korvane::Tools::KVEventManager;

template <int Kind>
class Counter : public KVEventListener<GamePointsEvent> {
 public:
  [[gnu::noinline]] void OnKVEvent(GamePointsEvent eventType) override { total += eventType.Points * Kind; }
  long long total = 0;
};

// Listeners of the three kinds in turn; both loops call the same objects.
std::vector<KVEventListener<GamePointsEvent>*>& Listeners() {
  static Counter<1> ones[7];
  static Counter<2> twos[7];
  static Counter<3> threes[6];
  static std::vector<KVEventListener<GamePointsEvent>*> listeners = [] {
    std::vector<KVEventListener<GamePointsEvent>*> all;
    for (int i = 0; i < 20; ++i) {
      if (i % 3 == 0) all.push_back(&ones[i / 3]);
      if (i % 3 == 1) all.push_back(&twos[i / 3]);
      if (i % 3 == 2) all.push_back(&threes[i / 3]);
    }
    return all;
  }();
  return listeners;
}

void Subscribe(int count) {
  for (int i = 0; i < count; ++i) EventRegister::KVEventStartListening<GamePointsEvent>(Listeners()[i]);
}
void Unsubscribe(int count) {
  for (int i = 0; i < count; ++i) EventRegister::KVEventStopListening<GamePointsEvent>(Listeners()[i]);
}

void ReportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs/event"] =
      static_cast<double>(allocationCount.load() - before) / static_cast<double>(state.iterations());
}

void BM_PlainVirtualLoop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<KVEventListener<GamePointsEvent>*> listeners(Listeners().begin(), Listeners().begin() + count);
  GamePointsEvent record(PointsMethods::Add, 1);
  const long long before = allocationCount.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(listeners.data());
    for (std::size_t i = 0; i < listeners.size(); ++i) listeners[i]->OnKVEvent(record);
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
}

void BM_TriggerEvent(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Subscribe(count);
  GamePointsEvent record(PointsMethods::Add, 1);
  const long long before = allocationCount.load();
  for (auto _ : state) {
    KVEventManager::TriggerEvent<GamePointsEvent>(record);
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
  Unsubscribe(count);
}

// The record's own Trigger: fills the shared record, then dispatches a copy.
void BM_RecordTrigger(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Subscribe(count);
  const long long before = allocationCount.load();
  for (auto _ : state) {
    GamePointsEvent::Trigger(PointsMethods::Add, 1);
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
  Unsubscribe(count);
}

BENCHMARK(BM_PlainVirtualLoop)->Arg(1)->Arg(5)->Arg(20);
BENCHMARK(BM_TriggerEvent)->Arg(1)->Arg(5)->Arg(20);
BENCHMARK(BM_RecordTrigger)->Arg(1)->Arg(5)->Arg(20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Each form against the plain loop over the same number of subscribers.
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const char* n : {"/1", "/5", "/20"}) {
    for (const char* form : {"BM_TriggerEvent", "BM_RecordTrigger"})
      pairs.emplace_back(std::string(form) + n, std::string("BM_PlainVirtualLoop") + n);
  }
  ZvBench::RatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
