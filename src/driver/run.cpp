#include "driver/run.h"

#include <array>
#include <memory>

#include "capture/excitation_function.h"
#include "capture/result_report.h"
#include "nuclide/nuclide_table.h"
#include "nuclide/partner_lookup.h"
#include "textio/free_form_reader.h"

namespace driver {
namespace {

// Channel numbers shown in diagnostics.
constexpr int table_unit = 1;
constexpr int sigma_unit = 3;
constexpr int potential_unit = 10;
constexpr int transmission_unit = 11;
constexpr int distribution_unit = 12;

// The five file channels, connected in this order and closed however the run ends.
struct RunChannels {
  RunChannels(const RunFiles& files, int diagnostic_fd)
      : table(textio::InputChannel::open_file(table_unit, files.table)),
        sigma(textio::OutputChannel::open_file(sigma_unit, files.sigma, diagnostic_fd)),
        potential(
            textio::OutputChannel::open_file(potential_unit, files.potential, diagnostic_fd)),
        transmission(textio::OutputChannel::open_file(transmission_unit, files.transmission,
                                                      diagnostic_fd)),
        distribution(textio::OutputChannel::open_file(distribution_unit, files.distribution,
                                                      diagnostic_fd)) {}

  // Puts every record into its file; a failure ends the run.
  void close() {
    sigma.close();
    potential.close();
    transmission.close();
    distribution.close();
  }

  textio::InputChannel table;
  textio::OutputChannel sigma;
  textio::OutputChannel potential;
  textio::OutputChannel transmission;
  textio::OutputChannel distribution;
};

// The nuclide data of the run, filled once before the prompt.
struct NuclideData {
  nuclide::NuclideRecord holder;  // shared by the load and the lookups
  nuclide::NuclideGrid grid;
  nuclide::NeighbourDifferenceGrid differences;
};

nuclide::Reaction ask_for_reaction(textio::InputChannel& console_input,
                                   textio::OutputChannel& console_output) {
  textio::write_free_form(console_output, {"INPUT REACTION: A1, Z1, A2, Z2"});
  std::array<double, 4> answer{};
  textio::read_free_form(console_input, answer);
  return {answer[0], answer[1], answer[2], answer[3]};
}

}  // namespace

RunSummary run_capture(const RunFiles& files, textio::InputChannel& console_input,
                       textio::OutputChannel& console_output, int diagnostic_fd) {
  RunChannels channels(files, diagnostic_fd);
  const auto data = std::make_unique<NuclideData>();
  nuclide::load_nuclide_table(channels.table, data->holder, data->grid);
  nuclide::build_neighbour_differences(data->grid, data->differences);

  const nuclide::Reaction reaction = ask_for_reaction(console_input, console_output);

  RunSummary summary;
  summary.scan = potential::radial_scan(reaction, channels.potential);
  if (potential::pocket_too_shallow(summary.scan)) {
    potential::write_shallow_pocket_message(console_output, summary.scan.Bcap);
    summary.end = RunEnd::ShallowPocket;
    channels.close();
    return summary;
  }
  const double RB = potential::effective_barrier_radius(summary.scan);
  const nuclide::PartnerData partners =
      nuclide::look_up_partners(channels.table, data->holder, reaction);
  summary.barrier =
      potential::barrier_parameters(reaction, summary.scan, RB, partners, data->differences);

  summary.energy_count = capture::compute_excitation_function(
      reaction, summary.barrier,
      {console_output, channels.sigma, channels.transmission, channels.distribution});
  capture::write_result_report(console_output, channels.sigma, summary.barrier);
  channels.close();
  return summary;
}

}  // namespace driver
