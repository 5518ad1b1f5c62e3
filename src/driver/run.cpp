/*
 * Runs one reaction: reads the nuclide table into shared data, prompts for and reads the reaction,
 * then computes the radial scan, barrier, excitation function and report on the run's channels.
 * run_capture opens every channel before the table is read, and reads the table before the prompt.
 */
#include "driver/run.h"

#include <array>

#include "capture/excitation_function.h"
#include "capture/result_report.h"
#include "nuclide/nuclide_table.h"
#include "nuclide/partner_lookup.h"
#include "textio/free_form_reader.h"

namespace driver {
namespace {

nuclide::Reaction ask_for_reaction(textio::InputChannel& console_input,
                                   textio::OutputChannel& console_output) {
  write_prompt(console_output);
  // The four free-form values are taken in the prompt's order A1, Z1, A2, Z2. They start at zero.
  std::array<double, 4> answer{};
  textio::read_free_form(console_input, answer);
  return {answer[0], answer[1], answer[2], answer[3]};
}

}  // namespace

std::unique_ptr<NuclideData> prepare_nuclide_data(textio::InputChannel& table) {
  auto data = std::make_unique<NuclideData>();
  nuclide::load_nuclide_table(table, data->holder, data->grid);
  nuclide::build_neighbour_differences(data->grid, data->differences);
  return data;
}

void write_prompt(textio::OutputChannel& console_output) {
  textio::write_free_form(console_output, {"INPUT REACTION: A1, Z1, A2, Z2"});
}

RunSummary compute_reaction(const nuclide::Reaction& reaction, const NuclideData& data,
                            RunChannels& channels, textio::OutputChannel& console_output,
                            unsigned energy_threads) {
  RunSummary summary;
  summary.scan = potential::radial_scan(reaction, channels.potential);
  // A too-shallow pocket stops right after the scan. The message goes to the console, and the file
  // channels are closed so that what the scan wrote reaches its files. barrier and energy_count
  // keep their defaults.
  if (potential::pocket_too_shallow(summary.scan)) {
    potential::write_shallow_pocket_message(console_output, summary.scan.Bcap);
    summary.end = RunEnd::ShallowPocket;
    channels.close();
    return summary;
  }
  const double RB = potential::effective_barrier_radius(summary.scan);
  // A local copy, so `data` stays unchanged for later reactions that share it.
  nuclide::NuclideRecord holder = data.holder;
  const nuclide::PartnerData partners =
      nuclide::look_up_partners(channels.table, holder, reaction);
  summary.barrier =
      potential::barrier_parameters(reaction, summary.scan, RB, partners, data.differences);

  summary.energy_count = capture::compute_excitation_function(
      reaction, summary.barrier,
      {console_output, channels.sigma, channels.transmission, channels.distribution},
      energy_threads);
  capture::write_result_report(console_output, channels.sigma, summary.barrier);
  channels.close();
  return summary;
}

RunSummary run_capture(const RunFiles& files, textio::InputChannel& console_input,
                       textio::OutputChannel& console_output, int diagnostic_fd) {
  // Opening every file first means a missing file ends the run before the table is read or the
  // prompt is written.
  RunChannels channels(files, diagnostic_fd);
  const std::unique_ptr<NuclideData> data = prepare_nuclide_data(channels.table);
  const nuclide::Reaction reaction = ask_for_reaction(console_input, console_output);
  return compute_reaction(reaction, *data, channels, console_output,
                          capture::default_thread_count());
}

}  // namespace driver
