#pragma once
// The files of a run and the channels they are written and read on.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/output_files.h"
#include "textio/input_channel.h"
#include "textio/output_channel.h"
#include "textio/registry.h"

namespace records {

// The nuclide table a run reads from its working directory.
inline constexpr std::string_view table_file_name = "WS4_Beta4.txt";

// The channel number of the table (registry.h).
inline constexpr int table_unit = textio::unit::table;

// The output files, described in the core, whose warnings name them too.
using capture::detail::connection_order;
using capture::detail::FileId;
using capture::detail::output_file;
using capture::detail::output_file_count;
using capture::detail::output_files;

// Where a reaction's output files go, by name relative to the working directory (or
// absolute); by default their names in the working directory.
struct ReactionFileNames {
  ReactionFileNames();
  // The files' names in `directory`.
  static ReactionFileNames in(const std::string& directory);

  std::string& operator[](FileId file) { return paths[static_cast<std::size_t>(file)]; }
  const std::string& operator[](FileId file) const { return paths[static_cast<std::size_t>(file)]; }

  std::array<std::string, output_file_count> paths;  // by row of output_files
};

// Opens a file of a reaction on its channel.
using OpenOutput = textio::OutputChannel (*)(int unit, const std::string& name, int diagnostic_fd);
// In place, as the console program writes its files: the first record replaces the
// content, and a link is followed.
textio::OutputChannel open_in_place(int unit, const std::string& name, int diagnostic_fd);
// As a new file under a temporary name, renamed into place when the channel closes or
// the run fails, so that no link is followed and a killed run leaves the earlier file.
textio::OutputChannel open_replacing(int unit, const std::string& name, int diagnostic_fd);

// The output channels of a reaction, connected by `open` in connection_order; a file that
// cannot be opened ends the run. The destructor puts the records written so far into
// their files, however the run ends.
class ReactionChannels {
 public:
  ReactionChannels(const ReactionFileNames& names, int diagnostic_fd,
                   OpenOutput open = open_in_place);
  // Channels that keep their records in `contents` (by row of output_files, each at
  // most `capacity` bytes) in place of the files of `names`, which diagnostics name.
  ReactionChannels(const ReactionFileNames& names,
                   std::array<std::string, output_file_count>& contents, std::size_t capacity,
                   int diagnostic_fd);
  ~ReactionChannels();
  ReactionChannels(const ReactionChannels&) = delete;
  ReactionChannels& operator=(const ReactionChannels&) = delete;

  textio::OutputChannel& operator[](FileId file) {
    return *channels_[static_cast<std::size_t>(file)];
  }

  // Empties the files now rather than at their first records.
  void discard_earlier_content();
  // Puts every record into its file, then closes the files; a failure ends the run.
  void close();

 private:
  // Connects each file in connection_order to the channel `open(file)` gives.
  template <class Open>
  void connect(Open open);

  std::array<std::optional<textio::OutputChannel>, output_file_count> channels_;  // by row
};

}  // namespace records
