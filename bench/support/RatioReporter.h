#pragma once
// Console reporter that, after the run, prints each benchmark's time against a baseline measured in
// the same run: pairs are (benchmark name prefix, baseline name prefix). With repetitions each side
// is its median, so one noisy repetition does not set the ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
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
      const std::string name = r.run_name.str();
      if (r.run_type == Run::RT_Iteration) {
        _times[name].push_back(r.GetAdjustedRealTime());
      } else if (r.aggregate_name == "median") {
        _medians[name] = r.GetAdjustedRealTime();
      }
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

 protected:
  /// The median time of the first benchmark whose name starts with prefix (0 when none ran).
  double Find(const std::string& prefix) const {
    for (const auto& [name, t] : _medians) {
      if (name.rfind(prefix, 0) == 0) return t;
    }
    for (const auto& [name, times] : _times) {
      if (name.rfind(prefix, 0) == 0 && !times.empty()) return Median(times);
    }
    return 0;
  }

 private:
  static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
  }
  std::vector<std::pair<std::string, std::string>> _pairs;
  std::map<std::string, std::vector<double>> _times;
  // The library's own median aggregate, when it reported one (the only runs shown with
  // --benchmark_report_aggregates_only).
  std::map<std::string, double> _medians;
};

}  // namespace ZvBench
