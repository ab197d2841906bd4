// Floating texts and particles of a crowded late game: 1,024 balls on a 128 × 128 picture.
//
// Each frame (1/60 s) the balls make about 100 hits (each ball hits a block six times a second)
// and break a quarter of the blocks they hit; every hit plays the block template's "$" text and
// every break its 10-particle burst, at the hit block's place on the 128 × 128 grid of 0.2-unit
// blocks. One iteration is one frame of the feedback system: the effects played, then its update.
//
// BM_FeedbackFrame_Today: every effect spawns all it asks for and each text carries its own
// string, as before the limits (FeedbackLimits::None()).
// BM_FeedbackFrame_Limited: the default limits: texts merge where they meet, at most maxTexts alive,
// shorter lives when crowded, particles capped. Goal: at most 0.5 × today's time per frame.

#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>

#include "platform/feedback/FeedbackSystem.h"
#include "support/RatioReporter.h"

namespace {

using Platform::FeedbackEffect;
using Platform::FeedbackSystem;
using Platform::FeedbackType;

constexpr int Grid = 128;
constexpr float BlockSize = 0.2f;
constexpr int HitsPerFrame = 1024 * 6 / 60;
constexpr int BreaksPerFrame = HitsPerFrame / 4;
constexpr float Frame = 1.0f / 60.0f;

FeedbackEffect HitText() {
  FeedbackEffect e;  // as templates/block.json's HitFeedback
  e.type = FeedbackType::FloatingText;
  e.text = "$";
  e.size = 0.42f;
  e.lifetime = 0.7f;
  e.speed = 1.2f;
  e.offset = {0.0f, 0.15f, -0.3f};
  return e;
}

FeedbackEffect BreakBurst() {
  FeedbackEffect e;  // as templates/block.json's DeathFeedback
  e.type = FeedbackType::ParticleBurst;
  e.count = 10;
  e.size = 0.09f;
  e.lifetime = 0.5f;
  e.speed = 2.0f;
  e.gravity = 4.0f;
  return e;
}

void RunFrames(benchmark::State& state, bool limited) {
  FeedbackSystem system;
  if (!limited) system.Limits() = Platform::FeedbackLimits::None();
  std::mt19937 random(42);
  std::uniform_int_distribution<int> cell(0, Grid - 1);
  std::uniform_int_distribution<int> points(2, 60);
  FeedbackEffect text = HitText();
  const FeedbackEffect burst = BreakBurst();
  auto frame = [&] {
    for (int i = 0; i < HitsPerFrame; ++i) {
      const Platform::Vector3 at{(static_cast<float>(cell(random)) - Grid / 2) * BlockSize,
                                 (static_cast<float>(cell(random)) - Grid / 2) * BlockSize, 0.0f};
      const int amount = points(random);
      if (limited) {
        text.text = "$";
        text.amount = amount;
      } else {
        char digits[16];
        text.text = "$" + std::string(digits, std::to_chars(digits, digits + sizeof digits, amount).ptr);
      }
      system.PlayEffect(text, at, nullptr);
      if (i < BreaksPerFrame) system.PlayEffect(burst, at, nullptr);
    }
    system.Update(Frame);
  };
  for (int i = 0; i < 120; ++i) frame();  // two seconds: texts and particles at their steady count
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(system.FloatingTexts().data());
  }
  state.counters["texts"] = static_cast<double>(system.FloatingTexts().size());
  state.counters["particles"] = static_cast<double>(system.Particles().size());
}

void BM_FeedbackFrame_Today(benchmark::State& state) {
  RunFrames(state, false);
}
void BM_FeedbackFrame_Limited(benchmark::State& state) {
  RunFrames(state, true);
}
BENCHMARK(BM_FeedbackFrame_Today)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedbackFrame_Limited)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ZvBench::RatioReporter reporter(std::vector<std::pair<std::string, std::string>>{
      {"BM_FeedbackFrame_Limited", "BM_FeedbackFrame_Today"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
