// capture_bench [--table=PATH] [--capture=PATH] [--benchmark_...]
//
// The cost of a run of `capture`, phase by phase, for three reactions, set against
// the work it cannot avoid: reading the table and the loop nest's exponentials. Runs
// in a temporary directory; the table is the default one unless --table names
// another (plain or .gz). Google Benchmark's flags pass through (by default each
// figure is the median of 5 repetitions). A summary with the targets closes the output.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "benchmark_names.h"
#include "core/table_channel.h"
#include "cross_section/transmission.h"
#include "nuclide/partner_lookup.h"
#include "parallel/in_order.h"
#include "process_run.h"
#include "summary.h"
#include "summary_reporter.h"
#include "textio/input_channel.h"
#include "workspace.h"

#ifndef MAKE_NUCLIDE_TABLE
#define MAKE_NUCLIDE_TABLE ""
#endif

namespace {

using namespace bench;

struct Options {
  std::string table;
  std::string capture = CAPTURE_BINARY;
};

// The arguments Google Benchmark left; false on one it does not know either.
bool parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--table=")) {
      options.table = argument.substr(std::strlen("--table="));
    } else if (argument.starts_with("--capture=")) {
      options.capture = argument.substr(std::strlen("--capture="));
    } else {
      std::cerr << "capture_bench: unknown argument " << argument << "\n"
                << "usage: capture_bench [--table=PATH] [--capture=PATH] [--benchmark_...]\n";
      return false;
    }
  }
  return true;
}

std::string machine_description() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  std::string model = "unknown processor";
  while (std::getline(cpuinfo, line)) {
    if (line.starts_with("model name")) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  std::string load;
  std::getline(std::ifstream("/proc/loadavg"), load);
  return model + ", " + std::to_string(std::thread::hardware_concurrency()) +
         " cores; load average now " + load.substr(0, load.find(' '));
}

// Arguments spread over the range the loop nest evaluates, |x| <= 100.
std::vector<double> exponential_arguments() {
  std::vector<double> arguments(names::exp_arguments);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    arguments[i] = -100.0 + 200.0 * std::fmod(static_cast<double>(i) * 0.6180339887, 1.0);
  }
  return arguments;
}

// `count` calls of std::exp, summed: the floor of a loop nest that evaluates as many.
double sum_of_exponentials(const std::vector<double>& arguments, std::int64_t count) {
  double sum = 0.0;
  for (std::int64_t done = 0; done < count;) {
    const auto pass =
        std::min<std::int64_t>(count - done, static_cast<std::int64_t>(arguments.size()));
    for (std::int64_t i = 0; i < pass; ++i) sum += std::exp(arguments[static_cast<std::size_t>(i)]);
    done += pass;
  }
  return sum;
}

double thread_cpu_seconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void register_exponential() {
  benchmark::RegisterBenchmark(
      names::std_exp.c_str(),
      [](benchmark::State& state) {
        const std::vector<double> arguments = exponential_arguments();
        for (auto _ : state) {
          benchmark::DoNotOptimize(sum_of_exponentials(arguments, names::exp_arguments));
        }
        state.SetItemsProcessed(state.iterations() * names::exp_arguments);
      })
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
}

void register_table_pass(const Workspace& workspace) {
  benchmark::RegisterBenchmark(
      names::table_pass.c_str(),
      [&workspace](benchmark::State& state) {
        // Every record read once, the first 10000 loaded into the grid.
        for (auto _ : state) {
          const capture::NuclideTable table = capture::detail::table_from_channel(
              textio::InputChannel::open_file(textio::unit::table, workspace.table().string()));
          benchmark::DoNotOptimize(&table);
        }
        state.SetBytesProcessed(state.iterations() *
                                static_cast<std::int64_t>(workspace.table_bytes()));
      })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

void register_reaction(const Workspace& workspace, const NamedReaction& named,
                       const capture::Barrier& barrier, std::int64_t exponentials,
                       unsigned default_threads) {
  const capture::Reaction reaction = named.reaction;
  benchmark::RegisterBenchmark(names::whole_run(named.name).c_str(),
                               [&workspace, reaction](benchmark::State& state) {
                                 for (auto _ : state) whole_run(workspace, reaction);
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();

  for (const unsigned threads : {1u, default_threads}) {
    benchmark::RegisterBenchmark(
        names::phases(named.name, threads).c_str(),
        [&workspace, reaction, threads](benchmark::State& state) {
          PhaseTimes sum;
          capture::Barrier found;
          for (auto _ : state) {
            const PhaseTimes times = phased_run(workspace, reaction, threads, found);
            sum.connect += times.connect;
            sum.table_load += times.table_load;
            sum.radial_scan += times.radial_scan;
            sum.lookups_and_barrier += times.lookups_and_barrier;
            sum.excitation += times.excitation;
            sum.report_and_close += times.report_and_close;
          }
          const auto per_run = [](double seconds) {
            return benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
          };
          state.counters["connect"] = per_run(sum.connect);
          state.counters["table_load"] = per_run(sum.table_load);
          state.counters["radial_scan"] = per_run(sum.radial_scan);
          state.counters["lookups_and_barrier"] = per_run(sum.lookups_and_barrier);
          state.counters["excitation"] = per_run(sum.excitation);
          state.counters["report_and_close"] = per_run(sum.report_and_close);
          state.counters["total"] = per_run(sum.total());
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (threads == default_threads) break;
  }

  // The loop nest in the CPU time of its thread, each iteration followed by its floor,
  // as many std::exp calls as it evaluates, and by the same loop nest one wave at a time
  // with std::exp (as on a machine without AVX2): their ratios do not drift with the
  // load of a shared machine.
  benchmark::RegisterBenchmark(
      names::loop_nest(named.name).c_str(),
      [barrier, exponentials](benchmark::State& state) {
        const std::vector<double> arguments = exponential_arguments();
        std::vector<capture::EnergyPoint> results;
        loop_nest(barrier, results);
        double nest = 0.0, floor = 0.0, one_wave = 0.0;
        for (auto _ : state) {
          const double start = thread_cpu_seconds();
          loop_nest(barrier, results);
          benchmark::DoNotOptimize(results.data());
          const double nest_end = thread_cpu_seconds();
          benchmark::DoNotOptimize(sum_of_exponentials(arguments, exponentials));
          const double floor_end = thread_cpu_seconds();
          cross_section::use_lane_instructions(cross_section::LaneInstructions::baseline);
          loop_nest(barrier, results);
          cross_section::use_lane_instructions(cross_section::LaneInstructions::best);
          benchmark::DoNotOptimize(results.data());
          const double one_wave_end = thread_cpu_seconds();
          state.SetIterationTime(nest_end - start);
          nest += nest_end - start;
          floor += floor_end - nest_end;
          one_wave += one_wave_end - floor_end;
        }
        state.counters["floor"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
        state.counters["per_floor"] = nest / floor;
        state.counters["one_wave"] = benchmark::Counter(one_wave, benchmark::Counter::kAvgIterations);
      })
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();

  benchmark::RegisterBenchmark(names::records(named.name).c_str(),
                               [&workspace, barrier](benchmark::State& state) {
                                 std::vector<capture::EnergyPoint> points;
                                 loop_nest(barrier, points);
                                 for (auto _ : state) write_records(workspace, points);
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

std::string answer_of(const capture::Reaction& reaction) {
  return std::to_string(reaction.A1) + " " + std::to_string(reaction.Z1) + " " +
         std::to_string(reaction.A2) + " " + std::to_string(reaction.Z2);
}

// Runs of the program as a process, for each figure of a whole process.
constexpr int process_runs = 21;

}  // namespace

int main(int argc, char** argv) {
  // Defaults first, so that the caller's flags win.
  std::vector<char*> arguments{argv[0], const_cast<char*>("--benchmark_repetitions=5"),
                               const_cast<char*>("--benchmark_report_aggregates_only=true")};
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  Options options;
  if (!parse_options(count, arguments.data(), options)) return 2;

  try {
    const Workspace workspace(options.table, MAKE_NUCLIDE_TABLE, REFERENCE_TABLE);
    const unsigned default_threads = parallel::default_thread_count();
    // What any run of the program costs: `capture --version` starts and ends the process.
    const ProcessFigures start_up =
        measure_program(options.capture, {"--version"}, workspace.directory(), "", process_runs);
    const std::vector<NamedReaction> reactions{{"16O+208Pb", {16, 8, 208, 82}},
                                               {"48Ca+248Cm", {48, 20, 248, 96}},
                                               {"238U+238U", {238, 92, 238, 92}}};
    std::vector<ReactionFigures> figures;
    std::vector<capture::Barrier> barriers(reactions.size());
    for (std::size_t i = 0; i < reactions.size(); ++i) {
      phased_run(workspace, reactions[i].reaction, 1, barriers[i]);
      figures.push_back(
          {reactions[i], count_loop_nest_work(barriers[i]),
           measure_program(options.capture, {}, workspace.directory(),
                           answer_of(reactions[i].reaction), process_runs),
           count_instructions(options.capture, workspace, answer_of(reactions[i].reaction))});
    }

    register_exponential();
    register_table_pass(workspace);
    for (std::size_t i = 0; i < reactions.size(); ++i) {
      register_reaction(workspace, reactions[i], barriers[i], figures[i].work.exponentials,
                        default_threads);
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_summary(
        std::cout, reporter,
        {machine_description(), workspace.table_origin(), workspace.table_bytes(), default_threads,
         start_up},
        figures);
  } catch (const std::exception& failure) {
    std::cerr << "capture_bench: " << failure.what() << '\n';
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
