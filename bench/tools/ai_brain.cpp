// One frame of 1,000 AI brains, each with two actions and two transitions at interval 0, against one
// frame of 1,000 components that make the same calls written by hand (each frame: both actions, then
// both decisions, through the same base-class pointers). Prints the time per brain and the ratio
// brains / hand-written calls after the usual table; the ratio against components whose frame hook
// does nothing shows the frame loop's own share.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Engine.h"
#include "support/RatioReporter.h"
#include "tools/ai/AIBrain.h"

namespace {

using namespace Korvane::Tools;

// Compares the cost of one engine frame between two scenes of kCount objects each. BM_Frame takes
// the scene builder as a template argument, so both benchmarks share the same warm-up, timed loop
// and counter. main runs them through a RatioReporter, which finds their times by name prefix and
// prints the ratio at the end.
constexpr int kCount = 1000;

class Step : public AIAction {
 public:
  int steps = 0;
  void PerformAction() override { ++steps; }
};
class Never : public AIDecision {
 public:
  bool Decide() override { return false; }
};
class EmptyFrame : public Platform::Component {
 protected:
  void OnFrame() override {}
};
// A brain's frame in one state written by hand: the state's actions, then its decisions.
class HandWritten : public Platform::Component {
 public:
  AIAction* actions[2] = {};
  AIDecision* decisions[2] = {};
  int changes = 0;

 protected:
  void OnFrame() override {
    for (AIAction* action : actions) action->PerformAction();
    for (AIDecision* decision : decisions) changes += decision->Decide() ? 1 : 0;
  }
};

void Brains(Platform::Engine& engine) {
  for (int i = 0; i < kCount; ++i) {
    Platform::SceneObject& o = engine.CreateSceneObject("Guard");
    auto& walk = o.AddComponent<Step>();
    auto& look = o.AddComponent<Step>();
    auto& near = o.AddComponent<Never>();
    auto& far = o.AddComponent<Never>();
    auto brain = std::make_unique<AIBrain>();
    AIState patrol;
    patrol.StateName = "Patrol";
    patrol.Actions.Add(&walk);
    patrol.Actions.Add(&look);
    patrol.Transitions.Add({&near, "Chase", ""});
    patrol.Transitions.Add({&far, "Idle", ""});
    // Copied once both lists are filled, so all three states point at the same four components of
    // this object.
    AIState chase = patrol;
    chase.StateName = "Chase";
    AIState idle = patrol;
    idle.StateName = "Idle";
    brain->States = {patrol, chase, idle};
    // The states are set before this call because the move leaves `brain` null.
    o.AddComponent(std::move(brain), Platform::TypeIdOf<AIBrain>());
  }
}

void ByHand(Platform::Engine& engine) {
  for (int i = 0; i < kCount; ++i) {
    Platform::SceneObject& o = engine.CreateSceneObject("Guard");
    auto& walk = o.AddComponent<Step>();
    auto& look = o.AddComponent<Step>();
    auto& near = o.AddComponent<Never>();
    auto& far = o.AddComponent<Never>();
    auto& hand = o.AddComponent<HandWritten>();
    hand.actions[0] = &walk;
    hand.actions[1] = &look;
    hand.decisions[0] = &near;
    hand.decisions[1] = &far;
  }
}

void Empties(Platform::Engine& engine) {
  for (int i = 0; i < kCount; ++i) engine.CreateSceneObject("Empty").AddComponent<EmptyFrame>();
}

template <void (*Build)(Platform::Engine&)>
void BM_Frame(benchmark::State& state) {
  Platform::Engine engine;
  Build(engine);
  engine.RunFrames(2);  // starts done, frame order built
  for (auto _ : state) engine.RunFrame();
  state.counters["s/component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Frame<Empties>)->Name("BM_EmptyFrameHooks")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<ByHand>)->Name("BM_HandWrittenCalls")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<Brains>)->Name("BM_Brains")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ZvBench::RatioReporter reporter(std::vector<std::pair<std::string, std::string>>{
      {"BM_Brains", "BM_HandWrittenCalls"}, {"BM_Brains", "BM_EmptyFrameHooks"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
