#include "reaction_runs.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "capture/energy_grid.h"
#include "capture/excitation_function.h"
#include "capture/result_report.h"
#include "driver/run.h"
#include "nuclide/partner_lookup.h"
#include "potential/radial_scan.h"

namespace bench {
namespace {

// Console output goes nowhere: the benchmark times the files, not a terminal.
textio::OutputChannel null_console() {
  return textio::OutputChannel::open_file(textio::console_output_unit, "/dev/null");
}

std::string in_workspace(const Workspace& workspace, const char* name) {
  return (workspace.directory() / name).string();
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
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace

double PhaseTimes::total() const {
  return connect + table_load + radial_scan + three_scans + barrier + excitation + report_and_close;
}

// The run's files, in the workspace.
driver::RunFiles workspace_files(const Workspace& workspace) {
  driver::RunFiles files;
  files.table = workspace.table().string();
  files.sigma = in_workspace(workspace, "sigma_cap.DAT");
  files.potential = in_workspace(workspace, "Potential.DAT");
  files.transmission = in_workspace(workspace, "T.dat");
  files.distribution = in_workspace(workspace, "Bdis.dat");
  return files;
}

void whole_run(const Workspace& workspace, const nuclide::Reaction& reaction) {
  const std::filesystem::path answer = workspace.directory() / "answer.txt";
  {
    auto file = textio::OutputChannel::open_file(0, answer.string());
    file.write_record(std::to_string(reaction.A1) + " " + std::to_string(reaction.Z1) + " " +
                      std::to_string(reaction.A2) + " " + std::to_string(reaction.Z2));
    file.close();
  }
  const int answer_fd = ::open(answer.c_str(), O_RDONLY | O_CLOEXEC);
  if (answer_fd < 0) throw std::runtime_error("cannot open " + answer.string());
  auto console_input = textio::InputChannel::console(answer_fd, answer.string());
  auto console_output = null_console();
  driver::run_capture(workspace_files(workspace), console_input, console_output);
  console_output.close();
  ::close(answer_fd);
}

PhaseTimes phased_run(const Workspace& workspace, const nuclide::Reaction& reaction,
                      unsigned thread_count, potential::BarrierParameters& barrier) {
  PhaseTimes times;
  Stopwatch clock;
  driver::RunChannels files(workspace_files(workspace), 2);
  auto console = null_console();
  times.connect = clock.lap();

  const std::unique_ptr<driver::NuclideData> data = driver::prepare_nuclide_data(files.table);
  times.table_load = clock.lap();

  const potential::ScanResult scan = potential::radial_scan(reaction, files.potential);
  if (potential::pocket_too_shallow(scan))
    throw std::runtime_error("a shallow pocket ends the run");
  times.radial_scan = clock.lap();

  const nuclide::PartnerData partners =
      nuclide::look_up_partners(files.table, data->holder, reaction);
  times.three_scans = clock.lap();

  barrier = potential::barrier_parameters(reaction, scan, potential::effective_barrier_radius(scan),
                                          partners, data->differences);
  times.barrier = clock.lap();

  capture::compute_excitation_function(
      reaction, barrier, {console, files.sigma, files.transmission, files.distribution},
      thread_count);
  times.excitation = clock.lap();

  capture::write_result_report(console, files.sigma, barrier);
  files.close();
  console.close();
  times.report_and_close = clock.lap();
  return times;
}

void loop_nest(const potential::BarrierParameters& barrier,
               std::vector<capture::EnergyResult>& results) {
  const capture::EnergyGrid grid = capture::make_energy_grid(barrier.Bm, barrier.W1);
  const capture::CaptureCalculation calculation(
      barrier, capture::make_barrier_distribution(barrier.Bm, barrier.W1));
  results.resize(static_cast<std::size_t>(grid.count));
  for (std::int64_t k = 0; k < grid.count; ++k) {
    calculation.capture_cross_section(capture::grid_energy(grid, k),
                                      results[static_cast<std::size_t>(k)]);
  }
}

void write_records(const Workspace& workspace, const std::vector<capture::EnergyResult>& results) {
  auto sigma = textio::OutputChannel::open_file(3, in_workspace(workspace, "sigma_cap.DAT"));
  auto transmission = textio::OutputChannel::open_file(11, in_workspace(workspace, "T.dat"));
  auto unused = null_console();
  const capture::CaptureChannels channels{unused, sigma, transmission, unused};
  for (const capture::EnergyResult& result : results) {
    capture::write_energy_records(channels, result);
  }
  sigma.close();
  transmission.close();
}

}  // namespace bench
