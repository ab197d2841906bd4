// The frame time of the windowed game per graphics quality, on the machine's OpenGL (Mesa's software
// renderer where there is no GPU), in a 720 × 1280 window under SDL's offscreen driver.
//
// Each benchmark is one scripted run of the built game (`zentrovan --quality Q --frame-log FILE`)
// of 900 frames (15 s at 60 per second) from a fresh save (the first picture, one ball); the
// first 5 seconds are left out (start-up, Auto finding its level). The time reported is the median
// frame's work (update, render, present); the counters give the median and the 95th percentile in
// milliseconds. Goal: Auto's 95th percentile at most 20 ms. The ratio printed is Auto against High
// (always full quality), measured in the same run.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RatioReporter.h"

namespace {

namespace fs = std::filesystem;

constexpr int Frames = 900;
constexpr int Skipped = 300;

struct Figures {
  double median = 0;
  double p95 = 0;
};

bool RunGame(const std::string& quality, Figures& figures) {
  const fs::path dir = fs::temp_directory_path() / ("zv-quality-" + quality);
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const fs::path log = dir / "frames.txt";
  const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ZENTROVAN_DATA_DIR='" +
                              dir.string() + "' '" ZV_ZENTROVAN "' --quality " + quality +
                              " --width 720 --height 1280 --seed 7 --frames " + std::to_string(Frames) +
                              " --frame-log '" + log.string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(log);
  std::vector<double> ms;
  for (double v; in >> v;) ms.push_back(v);
  fs::remove_all(dir, ec);
  if (static_cast<int>(ms.size()) <= Skipped) return false;
  ms.erase(ms.begin(), ms.begin() + Skipped);
  std::sort(ms.begin(), ms.end());
  figures.median = ms[ms.size() / 2];
  figures.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  return true;
}

void BM_WindowedFrame(benchmark::State& state, const char* quality) {
  for (auto _ : state) {
    Figures figures;
    if (!RunGame(quality, figures)) {
      state.SkipWithError("the game could not run windowed (no OpenGL 3.3 under the offscreen driver?)");
      return;
    }
    state.SetIterationTime(figures.median / 1e3);
    state.counters["median_ms"] = figures.median;
    state.counters["p95_ms"] = figures.p95;
  }
}

BENCHMARK_CAPTURE(BM_WindowedFrame, High, "High")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowedFrame, Low, "Low")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowedFrame, Auto, "Auto")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ZvBench::RatioReporter reporter(
      std::vector<std::pair<std::string, std::string>>{{"BM_WindowedFrame/Auto", "BM_WindowedFrame/High"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
