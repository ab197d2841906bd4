#pragma once
// Console reporter that, after the run, prints each benchmark's time against a baseline measured in
// the same run: pairs are (benchmark name prefix, baseline name prefix).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ZvBench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : _pairs(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      if (r.run_type == Run::RT_Iteration) _times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [subject, baseline] : _pairs) {
      double s = Find(subject), b = Find(baseline);
      if (s > 0 && b > 0) std::printf("ratio %s / %s = %.2f\n", subject.c_str(), baseline.c_str(), s / b);
    }
  }

 private:
  double Find(const std::string& prefix) const {
    for (const auto& [name, t] : _times) {
      if (name.rfind(prefix, 0) == 0) return t;
    }
    return 0;
  }
  std::vector<std::pair<std::string, std::string>> _pairs;
  std::map<std::string, double> _times;
};

}  // namespace ZvBench
