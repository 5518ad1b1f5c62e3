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

// Opens a file of a reaction on its channel.
using OpenOutput = textio::OutputChannel (*)(int unit, const std::string& name, int diagnostic_fd);
// In place, as the console program writes its files: the first record replaces the
// content, and a link is followed.
textio::OutputChannel open_in_place(int unit, const std::string& name, int diagnostic_fd);
// As a new file under a temporary name, renamed into place when the channel closes or
// the run fails, so that no link is followed and a killed run leaves the earlier file.
textio::OutputChannel open_replacing(int unit, const std::string& name, int diagnostic_fd);

// The output channels of a reaction, connected by `open` in the order sigma, potential,
// transmission, distribution; a file that cannot be opened ends the run. The destructor
// puts the records written so far into their files, however the run ends.
struct ReactionChannels {
  ReactionChannels(const ReactionFileNames& names, int diagnostic_fd,
                   OpenOutput open = open_in_place);

  // Empties the four files now rather than at their first records.
  void discard_earlier_content();
  // Puts every record into its file, then closes the files; a failure ends the run.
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
