/*
 * Drives the capture computation inside the benchmark process. whole_run goes through the console
 * path with a typed answer. phased_run splits one run into phases by lapping a single Stopwatch:
 * after the channels open, after the table loads, and then from the record callbacks that compute
 * invokes, until the files close. Each lap measures only the time since the previous lap, so the
 * phases add up to the whole run and their order follows the order of the callbacks. loop_nest
 * reruns only the cross-section loop over the energy grid, and write_records renders its points
 * into the workspace files.
 */
#include "reaction_runs.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "capture/compute.h"
#include "cross_section/energy_grid.h"
#include "cross_section/transmission.h"
#include "core/table_channel.h"
#include "records/console_run.h"
#include "records/reaction_records.h"

namespace bench {
namespace {

// Console output goes nowhere: the benchmark times the files, not a terminal.
textio::OutputChannel null_console() {
  // The console goes to /dev/null, so console output costs its formatting but no terminal time.
  return textio::OutputChannel::open_file(textio::console_output_unit, "/dev/null");
}

class Stopwatch {
 public:
  // Seconds since the previous lap (or the start).
  double lap() {
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::duration<double> elapsed = now - last_;
    last_ = now;
    return elapsed.count();
  }

 private:
  // The clock starts when it is built, so the first lap counts from the construction.
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// The records of a run with a lap of the stopwatch as each stage of the computation
// arrives.
class TimedRecords : public records::ReactionRecords {
 public:
  TimedRecords(textio::OutputChannel& console, records::ReactionChannels& channels,
               Stopwatch& clock, PhaseTimes& times, capture::Barrier& found)
      : ReactionRecords(&console, channels), clock_(clock), times_(times), found_(found) {}
  void potential(const capture::Reaction& reaction, std::span<const capture::PotentialPoint> points,
                 const capture::Barrier& barrier) override {
    ReactionRecords::potential(reaction, points, barrier);
    // The lap comes after the potential records are written, so radial_scan includes writing them.
    times_.radial_scan = clock_.lap();
  }
  void barrier(const capture::Reaction& reaction, const capture::Barrier& barrier,
               std::span<const capture::DistributionPoint> distribution,
               std::int64_t energy_count) override {
    // The lap comes before the barrier records are written, so that writing falls into the
    // excitation lap.
    times_.lookups_and_barrier = clock_.lap();
    // The barrier is copied into the caller's variable; main uses it to set up the loop-nest
    // benchmarks.
    found_ = barrier;
    ReactionRecords::barrier(reaction, barrier, distribution, energy_count);
  }
  void finished(const capture::Barrier& barrier) override {
    // Writing the final records happens after this lap, so it counts in report_and_close.
    times_.excitation = clock_.lap();
    ReactionRecords::finished(barrier);
  }

 private:
  Stopwatch& clock_;
  PhaseTimes& times_;
  capture::Barrier& found_;
};

// The run's files, in the workspace.
records::ConsoleRunFiles workspace_files(const Workspace& workspace) {
  records::ConsoleRunFiles files;
  files.table = workspace.table().string();
  files.reaction = records::ReactionFileNames::in(workspace.directory().string());
  return files;
}

}  // namespace

double PhaseTimes::total() const {
  return connect + table_load + radial_scan + lookups_and_barrier + excitation + report_and_close;
}

void whole_run(const Workspace& workspace, const capture::Reaction& reaction) {
  const std::filesystem::path answer = workspace.directory() / "answer.txt";
  {
    // The inner scope closes the file before it is reopened for reading, so the record is complete
    // on disk.
    auto file = textio::OutputChannel::open_file(textio::unit::console_input, answer.string());
    file.write_record(std::to_string(reaction.A1) + " " + std::to_string(reaction.Z1) + " " +
                      std::to_string(reaction.A2) + " " + std::to_string(reaction.Z2));
    file.close();
  }
  // The descriptor is owned here and closed after the console run finishes.
  const int answer_fd = ::open(answer.c_str(), O_RDONLY | O_CLOEXEC);
  if (answer_fd < 0) throw std::runtime_error("cannot open " + answer.string());
  auto console_input = textio::InputChannel::console(answer_fd, answer.string());
  auto console_output = null_console();
  records::run_console(workspace_files(workspace), console_input, console_output);
  console_output.close();
  ::close(answer_fd);
}

PhaseTimes phased_run(const Workspace& workspace, const capture::Reaction& reaction,
                      unsigned thread_count, capture::Barrier& barrier) {
  PhaseTimes times;
  Stopwatch clock;
  const records::ConsoleRunFiles files = workspace_files(workspace);
  auto table_channel = textio::InputChannel::open_file(records::table_unit, files.table);
  records::ReactionChannels channels(files.reaction, 2);
  auto console = null_console();
  // connect covers opening the table channel, the reaction output channels and the console.
  times.connect = clock.lap();

  const capture::NuclideTable table = capture::detail::table_from_channel(std::move(table_channel));
  times.table_load = clock.lap();

  TimedRecords timed(console, channels, clock, times, barrier);
  // Any end other than Complete throws, so a reaction that stops early produces no phase times.
  if (capture::compute({reaction.A1, reaction.Z1, reaction.A2, reaction.Z2}, table, timed,
                       {thread_count}) != capture::End::Complete) {
    throw std::runtime_error("a shallow pocket ends the run");
  }
  channels.close();
  console.close();
  // This last lap covers the finished records and the closing of all channels.
  times.report_and_close = clock.lap();
  return times;
}

void loop_nest(const capture::Barrier& barrier,
               std::vector<capture::EnergyPoint>& results) {
  const cross_section::EnergyGrid grid = cross_section::make_energy_grid(barrier.Bm, barrier.W1);
  const cross_section::CaptureCalculation calculation(
      barrier, cross_section::make_barrier_distribution(barrier.Bm, barrier.W1));
  // Resizing the caller's vector reuses its storage when the benchmark calls this repeatedly.
  results.resize(static_cast<std::size_t>(grid.count));
  for (std::int64_t k = 0; k < grid.count; ++k) {
    calculation.capture_cross_section(cross_section::grid_energy(grid, k),
                                      results[static_cast<std::size_t>(k)]);
  }
}

void write_records(const Workspace& workspace, const std::vector<capture::EnergyPoint>& points) {
  records::ReactionChannels channels(records::ReactionFileNames::in(workspace.directory().string()), 2);
  // No console is given, so only the reaction files receive the energy records.
  records::ReactionRecords writer(nullptr, channels);
  for (const capture::EnergyPoint& point : points) writer.energy(point);
  channels.close();
}

}  // namespace bench
