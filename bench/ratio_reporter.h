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

  void PrintRatios() const {
    std::cout << '\n' << title_ << '\n';
    for (const auto& [name, measuredTime] : nanoseconds_) {
      if (name.rfind(measured_, 0) != 0) continue;
      const std::string rest = name.substr(measured_.size());
      const auto baseline = nanoseconds_.find(baseline_ + rest);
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
