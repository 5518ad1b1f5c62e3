/*
 * Opens the run's nuclide table and four output files, each under its channel number, and puts the
 * output files' records into them on close.
 */
#include "driver/run_channels.h"

namespace driver {

RunChannels::RunChannels(const RunFiles& files, int diagnostic_fd)
    : table(textio::InputChannel::open_file(table_unit, files.table)),
      sigma(textio::OutputChannel::open_file(sigma_unit, files.sigma, diagnostic_fd)),
      potential(textio::OutputChannel::open_file(potential_unit, files.potential, diagnostic_fd)),
      transmission(
          textio::OutputChannel::open_file(transmission_unit, files.transmission, diagnostic_fd)),
      distribution(
          textio::OutputChannel::open_file(distribution_unit, files.distribution, diagnostic_fd)) {}

// Only the four output channels are closed here; the table input is left as it is.
void RunChannels::close() {
  sigma.close();
  potential.close();
  transmission.close();
  distribution.close();
}

}  // namespace driver
