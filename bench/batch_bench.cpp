// The batch mode's throughput: a batch of 200 ordinary reactions, twenty projectiles from
// carbon to krypton on ten targets from calcium to californium, computed as
// `capture --batch` computes it into a fresh output tree, on one thread and on one per
// core; and a scan of the chart, 10 000 projectile-target pairs near the valley of
// stability at three energies each (--energies "E*=30,40,50"), summary only, as
// `capture --batch --summary-only` computes it. Registered with the other benchmarks of
// capture_bench; their figures are the counters reactions_per_second and
// reactions_per_cpu_second (the CPU time of every thread of the process).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_run.h"
#include "benchmark_names.h"
#include "capture/energies.h"
#include "textio/output_channel.h"
#include "workspace.h"

#ifndef MAKE_NUCLIDE_TABLE
#define MAKE_NUCLIDE_TABLE ""
#endif

namespace {

constexpr int reaction_count = 200;

// "A Z" of each partner.
constexpr const char* projectiles[] = {
    "12 6",  "16 8",  "19 9",  "22 10", "24 12", "27 13", "30 14", "32 16", "35 17", "40 18",
    "40 20", "48 20", "48 22", "52 24", "56 26", "58 28", "64 28", "70 30", "76 32", "86 36"};
constexpr const char* targets[] = {"40 20",  "48 20",  "58 28",  "90 40",  "120 50",
                                   "144 62", "208 82", "238 92", "248 96", "249 98"};
static_assert(std::size(projectiles) * std::size(targets) == reaction_count);

// The default table and the reactions list, laid down once for every run of the benchmark.
const bench::Workspace& batch_workspace() {
  static const auto workspace = [] {
    auto laid = std::make_unique<bench::Workspace>("", MAKE_NUCLIDE_TABLE, REFERENCE_TABLE);
    auto list = textio::OutputChannel::open_file(textio::unit::reactions,
                                                 (laid->directory() / "reactions.txt").string());
    for (const char* projectile : projectiles) {
      for (const char* target : targets) list.write_record(std::string(projectile) + " " + target);
    }
    list.close();
    return laid;
  }();
  return *workspace;
}

// The mass number nearest the valley of stability for proton number Z:
// Z = A / (1.98 + 0.0155 A^(2/3)).
int valley_mass_number(int Z) {
  int best = Z;
  double distance = 1e9;
  for (int A = Z; A <= 4 * Z + 10; ++A) {
    const double z = A / (1.98 + 0.0155 * std::pow(A, 2.0 / 3.0));
    if (std::abs(z - Z) < distance) {
      distance = std::abs(z - Z);
      best = A;
    }
  }
  return best;
}

// Two isotopes (the valley's and two neutrons more) of each element from Z = first on.
std::vector<std::string> partners(int first, int elements) {
  std::vector<std::string> nuclei;
  for (int Z = first; Z < first + elements; ++Z) {
    for (const int extra : {0, 2}) {
      nuclei.push_back(std::to_string(valley_mass_number(Z) + extra) + " " + std::to_string(Z));
    }
  }
  return nuclei;
}

// 100 projectiles from lithium to tellurium on 100 targets from technetium to uranium,
// about a quarter of which stop at a shallow pocket.
const bench::Workspace& chart_workspace() {
  static const auto workspace = [] {
    auto laid = std::make_unique<bench::Workspace>("", MAKE_NUCLIDE_TABLE, REFERENCE_TABLE);
    auto list = textio::OutputChannel::open_file(0, (laid->directory() / "chart.txt").string());
    const std::vector<std::string> chart_targets = partners(43, 50);
    for (const std::string& projectile : partners(3, 50)) {
      for (const std::string& target : chart_targets) list.write_record(projectile + " " + target);
    }
    list.close();
    return laid;
  }();
  return *workspace;
}

double process_cpu_seconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the batch of `options` in each repetition and sets the counters for `reactions`
// reactions a batch.
void run_batches(benchmark::State& state, const batch::BatchOptions& options, int reactions_a_batch) {
  double cpu_seconds = 0.0;
  for (auto _ : state) {
    // Each batch into a fresh tree, as a scan writes: the tree of the repetition before
    // goes first, outside the figures.
    state.PauseTiming();
    std::filesystem::remove_all(options.out);
    state.ResumeTiming();
    const double start = process_cpu_seconds();
    if (batch::run_batch(options) != 0) {
      state.SkipWithError("a reaction of the batch ended with a diagnostic");
      break;
    }
    cpu_seconds += process_cpu_seconds() - start;
  }
  const double reactions =
      static_cast<double>(reactions_a_batch) * static_cast<double>(state.iterations());
  state.counters["reactions_per_second"] =
      benchmark::Counter(reactions, benchmark::Counter::kIsRate);
  state.counters["reactions_per_cpu_second"] = reactions / cpu_seconds;
}

void batch_of_200_reactions(benchmark::State& state) {
  const bench::Workspace& workspace = batch_workspace();
  batch::BatchOptions options;
  options.reactions = (workspace.directory() / "reactions.txt").string();
  options.table = workspace.table().string();
  options.out = (workspace.directory() / "batch").string();
  options.jobs = static_cast<unsigned>(state.range(0));
  run_batches(state, options, reaction_count);
}

void chart_scan(benchmark::State& state) {
  const bench::Workspace& workspace = chart_workspace();
  batch::BatchOptions options;
  options.reactions = (workspace.directory() / "chart.txt").string();
  options.table = workspace.table().string();
  options.out = (workspace.directory() / "chart").string();
  options.jobs = static_cast<unsigned>(state.range(0));
  options.files = batch::no_files;
  options.quiet = true;
  options.energies.grid = capture::parse_energy_spec(bench::names::chart_scan_energies);
  run_batches(state, options, bench::names::chart_scan_pairs);
}

void one_thread_and_one_per_core(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1);
  if (const unsigned cores = std::thread::hardware_concurrency(); cores > 1) benchmark->Arg(cores);
}

double largest(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}

// Besides the median, the best repetition: on a shared machine other jobs only ever slow
// a repetition down, so the largest rate comes nearest to the program's own.
BENCHMARK(batch_of_200_reactions)
    ->ArgName("jobs")
    ->Apply(one_thread_and_one_per_core)
    ->ComputeStatistics("max", largest)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(chart_scan)
    ->ArgName("jobs")
    ->Apply(one_thread_and_one_per_core)
    ->ComputeStatistics("max", largest)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
