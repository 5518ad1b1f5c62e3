/*
 * Passes each batch of Google Benchmark results on to the console output while keeping, per
 * benchmark name, every aggregate (median, max and so on) and every plain iteration run, all
 * converted to seconds. median() prefers the "median" aggregate and falls back to the single run,
 * which is all there is without repetitions.
 */
#include "summary_reporter.h"

namespace bench {
namespace {

// Adjusted times are per iteration in the run's time unit, and dividing by the unit's multiplier
// gives seconds: 2.5 in milliseconds becomes 0.0025.
Median median_of(const benchmark::BenchmarkReporter::Run& run) {
  Median median;
  median.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  median.cpu_seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  for (const auto& [name, counter] : run.counters) median.counters[name] = counter.value;
  return median;
}

}  // namespace

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Runs that ended in error are not kept, so any lookup of them returns none.
    if (run.error_occurred) continue;
    // The name is rebuilt as function name, then "/" and arguments when there are any. The names::
    // helpers must produce exactly this form for lookups to succeed.
    const std::string name = run.run_name.args.empty()
                                 ? run.run_name.function_name
                                 : run.run_name.function_name + "/" + run.run_name.args;
    if (run.run_type == Run::RT_Aggregate) {
      aggregates_[{name, run.aggregate_name}] = median_of(run);
    } else if (run.run_type == Run::RT_Iteration) {
      // A later iteration run under the same name replaces the earlier one.
      single_runs_[name] = median_of(run);
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

std::optional<Median> SummaryReporter::median(const std::string& name) const {
  if (const auto found = aggregate(name, "median")) return found;
  if (const auto found = single_runs_.find(name); found != single_runs_.end()) return found->second;
  return std::nullopt;
}

std::optional<Median> SummaryReporter::aggregate(const std::string& name,
                                                 const std::string& aggregate) const {
  if (const auto found = aggregates_.find({name, aggregate}); found != aggregates_.end()) {
    return found->second;
  }
  return std::nullopt;
}

}  // namespace bench
