#pragma once
// The files of a run and the channels they are written and read on.

#include <array>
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
// transmission, distribution; a file that cannot be opened ends the run. One run at a
// time writes a directory: once connected, the first of the four that is a regular file
// (normally "sigma_cap.DAT") is locked for the run, and a run that finds it locked by
// another ends at once with diagnostic 75, before writing anything. The destructor puts
// the records written so far into their files, however the run ends.
struct ReactionChannels {
  ReactionChannels(const ReactionFileNames& names, int diagnostic_fd);

  // Empties the four files now rather than at their first records.
  void discard_earlier_content();
  // Puts every record into its file, then closes the files, which ends the lock; a
  // failure ends the run.
  void close();

  textio::OutputChannel sigma;
  textio::OutputChannel potential;
  textio::OutputChannel transmission;
  textio::OutputChannel distribution;

 private:
  // The four in the order they are connected.
  std::array<textio::OutputChannel*, 4> in_order();
};

}  // namespace records
