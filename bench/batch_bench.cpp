// The batch mode's throughput: a batch of 100 reactions, ten projectiles from carbon to
// titanium on ten targets from samarium to curium, computed as `capture --batch`
// computes it, on one thread and on one per core. Registered with the other benchmarks
// of capture_bench; its figure is the counter reactions_per_second.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "batch/batch_run.h"
#include "textio/output_channel.h"
#include "workspace.h"

#ifndef MAKE_NUCLIDE_TABLE
#define MAKE_NUCLIDE_TABLE ""
#endif

namespace {

constexpr int reaction_count = 100;

// "A Z" of each partner.
constexpr const char* projectiles[] = {"12 6",  "16 8",  "20 10", "24 12", "28 14",
                                       "32 16", "36 18", "40 20", "48 20", "50 22"};
constexpr const char* targets[] = {"144 62", "154 62", "176 70", "186 74", "197 79",
                                   "208 82", "209 83", "232 90", "238 92", "248 96"};
static_assert(std::size(projectiles) * std::size(targets) == reaction_count);

// The default table and the reactions list, laid down once for every run of the benchmark.
const bench::Workspace& batch_workspace() {
  static const auto workspace = [] {
    auto laid = std::make_unique<bench::Workspace>("", MAKE_NUCLIDE_TABLE, REFERENCE_TABLE);
    auto list = textio::OutputChannel::open_file(0, (laid->directory() / "reactions.txt").string());
    for (const char* projectile : projectiles) {
      for (const char* target : targets) list.write_record(std::string(projectile) + " " + target);
    }
    list.close();
    return laid;
  }();
  return *workspace;
}

void batch_of_100_reactions(benchmark::State& state) {
  const bench::Workspace& workspace = batch_workspace();
  batch::BatchOptions options;
  options.reactions = (workspace.directory() / "reactions.txt").string();
  options.table = workspace.table().string();
  options.out = (workspace.directory() / "batch").string();
  options.jobs = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    if (batch::run_batch(options) != 0) {
      state.SkipWithError("a reaction of the batch ended with a diagnostic");
      break;
    }
  }
  state.counters["reactions_per_second"] = benchmark::Counter(
      static_cast<double>(reaction_count) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

void one_thread_and_one_per_core(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1);
  if (const unsigned cores = std::thread::hardware_concurrency(); cores > 1) benchmark->Arg(cores);
}

BENCHMARK(batch_of_100_reactions)
    ->ArgName("jobs")
    ->Apply(one_thread_and_one_per_core)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
