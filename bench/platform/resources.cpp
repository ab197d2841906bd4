// Picture reading as the block generator does it. Each benchmark also times its baseline inside the
// same run and reports the counter "ratio" = this benchmark's time per iteration / the baseline's:
//   BM_ScanWithGetPixel     every pixel through Image::GetPixel     vs a raw loop over the RGBA bytes
//   BM_LoadImageCached      Resources::LoadImage of a cached name   vs a plain std::map<string> look-up
//   BM_DecodePng            Image::DecodePng of the 48 x 48 balloon vs copying its decoded pixels

#include "platform/resources/Resources.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Seconds per call of f, over enough calls to last about 50 ms.
template <class F>
double BaselineSeconds(F&& f) {
  long long calls = 0;
  const auto start = Clock::now();
  auto now = start;
  do {
    for (int i = 0; i < 64; ++i) f();
    calls += 64;
    now = Clock::now();
  } while (now - start < std::chrono::milliseconds(50));
  return std::chrono::duration<double>(now - start).count() / static_cast<double>(calls);
}

void ReportRatio(benchmark::State& state, Clock::time_point start, double baseline) {
  const double measured =
      std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
  state.counters["ratio"] = measured / baseline;
  state.counters["baseline_ns"] = baseline * 1e9;
}

std::shared_ptr<Platform::Image> Balloon() {
  auto image = Platform::Resources::LoadImage("pixel images/balloon");
  if (image == nullptr) std::abort();
  return image;
}

void BM_ScanWithGetPixel(benchmark::State& state) {
  auto image = Balloon();
  const int w = image->Width(), h = image->Height();
  const auto bytes = image->Pixels32();
  const double baseline = BaselineSeconds([&] {
    int blocks = 0;
    for (std::size_t i = 3; i < bytes.size(); i += 4) blocks += bytes[i] != 0;
    benchmark::DoNotOptimize(blocks);
  });
  const auto start = Clock::now();
  for (auto _ : state) {
    int blocks = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) blocks += image->GetPixel(x, y).a != 0.0f;
    }
    benchmark::DoNotOptimize(blocks);
  }
  ReportRatio(state, start, baseline);
}
BENCHMARK(BM_ScanWithGetPixel);

void BM_LoadImageCached(benchmark::State& state) {
  Balloon();
  std::map<std::string, std::shared_ptr<Platform::Image>, std::less<>> plain{
      {"pixel images/balloon", Balloon()}};
  const double baseline =
      BaselineSeconds([&] { benchmark::DoNotOptimize(plain.find("pixel images/balloon")->second); });
  const auto start = Clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(Platform::Resources::LoadImage("pixel images/balloon"));
  ReportRatio(state, start, baseline);
}
BENCHMARK(BM_LoadImageCached);

void BM_DecodePng(benchmark::State& state) {
  std::ifstream in(Platform::Resources::Folder() / "pixel images" / "balloon.png", std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto pixels = Balloon()->Pixels32();
  std::vector<std::uint8_t> copy(pixels.size());
  const double baseline = BaselineSeconds([&] {
    std::memcpy(copy.data(), pixels.data(), pixels.size());
    benchmark::ClobberMemory();
  });
  const auto start = Clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(Platform::Image::DecodePng("balloon", file));
  ReportRatio(state, start, baseline);
}
BENCHMARK(BM_DecodePng);
}  // namespace

BENCHMARK_MAIN();
