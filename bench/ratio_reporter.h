#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>

namespace quarvel::bench {

// Prints as usual and keeps each benchmark's time per iteration, to end the
// run with the ratio of every measured benchmark to its baseline: a
// benchmark named "<measured>X" against "<baseline>X".
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::string title, std::string measured, std::string baseline)
      : title_(std::move(title)), measured_(std::move(measured)), baseline_(std::move(baseline)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations > 0) {
        nanoseconds_[run.benchmark_name()] =
            run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const { PrintRatios(title_, measured_, baseline_); }

  // Another pair measured in the same run.
  void PrintRatios(const std::string& title, const std::string& measured,
                   const std::string& baselineName) const {
    std::cout << '\n' << title << '\n';
    for (const auto& [name, measuredTime] : nanoseconds_) {
      if (name.rfind(measured, 0) != 0) continue;
      const std::string rest = name.substr(measured.size());
      const auto baseline = nanoseconds_.find(baselineName + rest);
      if (baseline == nanoseconds_.end()) continue;
      const std::string label = rest.substr(0, rest.find("/min_time"));
      std::printf("  %-24s %9.3f ms  %6.2fx\n", label.c_str(), measuredTime / 1e6,
                  measuredTime / baseline->second);
    }
  }

 private:
  std::string title_, measured_, baseline_;
  std::map<std::string, double> nanoseconds_;
};

}  // namespace quarvel::bench
