#pragma once
// The five file channels of a run: the nuclide table and the four output files.

#include <string>

#include "textio/input_channel.h"
#include "textio/output_channel.h"

namespace driver {

// Channel numbers shown in diagnostics.
inline constexpr int table_unit = 1;
inline constexpr int sigma_unit = 3;
inline constexpr int potential_unit = 10;
inline constexpr int transmission_unit = 11;
inline constexpr int distribution_unit = 12;

// The files of a run, by name relative to the working directory (or absolute).
struct RunFiles {
  std::string table = "WS4_Beta4.txt";
  std::string sigma = "sigma_cap.DAT";
  std::string potential = "Potential.DAT";
  std::string transmission = "T.dat";
  std::string distribution = "Bdis.dat";
};

// Connected in the order table, sigma, potential, transmission, distribution; a file
// that cannot be opened ends the run. The destructor puts the records written so far
// into their files, however the run ends.
struct RunChannels {
  RunChannels(const RunFiles& files, int diagnostic_fd);

  // Puts every record into its file; a failure ends the run.
  void close();

  textio::InputChannel table;
  textio::OutputChannel sigma;
  textio::OutputChannel potential;
  textio::OutputChannel transmission;
  textio::OutputChannel distribution;
};

}  // namespace driver
