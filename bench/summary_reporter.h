#pragma once
// Google Benchmark's console output, plus the medians it keeps for the summary.

#include <map>
#include <optional>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

namespace bench {

struct Median {
  double seconds = 0.0;                    // real time of one iteration
  double cpu_seconds = 0.0;                // CPU time of the measuring thread, one iteration
  std::map<std::string, double> counters;  // per iteration
};

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  // The median of the benchmark registered as `name`; none if it did not run.
  std::optional<Median> median(const std::string& name) const;
  // Its aggregate of that name over the repetitions ("max" where the benchmark asks for
  // it); none without repetitions.
  std::optional<Median> aggregate(const std::string& name, const std::string& aggregate) const;

 private:
  std::map<std::pair<std::string, std::string>, Median> aggregates_;  // (name, aggregate)
  std::map<std::string, Median> single_runs_;  // when there is one repetition only
};

}  // namespace bench
