#pragma once
// The files of a run and the channels they are written and read on.

#include <string>
#include <string_view>

#include "core/table_unit.h"
#include "textio/input_channel.h"
#include "textio/output_channel.h"

namespace records {

// The nuclide table a run reads from its working directory.
inline constexpr std::string_view table_file_name = "WS4_Beta4.txt";

// Channel numbers shown in diagnostics.
inline constexpr int table_unit = capture::detail::table_unit;
inline constexpr int sigma_unit = 3;
inline constexpr int potential_unit = 10;
inline constexpr int transmission_unit = 11;
inline constexpr int distribution_unit = 12;

// The four files a reaction writes, by name relative to the working directory (or absolute).
struct ReactionFileNames {
  std::string sigma = "sigma_cap.DAT";
  std::string potential = "Potential.DAT";
  std::string transmission = "T.dat";
  std::string distribution = "Bdis.dat";

  // The same names in `directory`.
  static ReactionFileNames in(const std::string& directory);
};

// The output channels of a reaction, connected in the order sigma, potential,
// transmission, distribution; a file that cannot be opened ends the run. The destructor
// puts the records written so far into their files, however the run ends.
struct ReactionChannels {
  ReactionChannels(const ReactionFileNames& names, int diagnostic_fd);

  // Puts every record into its file; a failure ends the run.
  void close();

  textio::OutputChannel sigma;
  textio::OutputChannel potential;
  textio::OutputChannel transmission;
  textio::OutputChannel distribution;
};

}  // namespace records
