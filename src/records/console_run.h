#pragma once
// One run of the console program: from connecting its files to the closing report.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/energies.h"
#include "capture/reaction.h"
#include "capture/result.h"
#include "records/run_files.h"
#include "textio/input_channel.h"
#include "textio/output_channel.h"

namespace records {

// The files of a console run, by name relative to the working directory.
struct ConsoleRunFiles {
  std::string table{table_file_name};
  // A missing table is created empty, as the console program does, unless it must
  // exist (a table the user named): then the run fails with diagnostic 30 at once.
  bool table_must_exist = false;
  ReactionFileNames reaction;
};

// What a console run may be told beyond its files: the reaction, which it then neither
// asks for nor reads from the console, and the energies of the excitation function
// (the default grid when none), and the level of a band to write beside the four files
// (band_file.h), whose warnings follow the run's.
struct ConsoleChoices {
  std::optional<capture::Reaction> reaction;
  std::optional<capture::EnergySpec> energies;
  std::optional<double> band;
};

// How a console run that did not fail ended, and its warnings for the standard error
// stream, which come after everything else the run writes.
struct ConsoleRunEnd {
  capture::End end = capture::End::Complete;
  std::vector<capture::Warning> warnings;
};

// Locks the directory of the four files for this run (a run already writing there ends
// this one with diagnostic 75 before any output, naming the sigma file), connects the
// table and the four files (creating those that are missing), loads the table, asks for
// the reaction on the console (unless `choices` gives it), removes the band file an
// earlier run left (band_file.h), computes the reaction on `threads` threads (0: one per
// core) and writes its records. A failed read or write, a
// malformed number or an energy grid too large ends the run with capture::Error after
// every file has received the records written before it.
ConsoleRunEnd run_console(const ConsoleRunFiles& files, textio::InputChannel& console_input,
                          textio::OutputChannel& console_output, unsigned threads = 0,
                          int diagnostic_fd = 2, const ConsoleChoices& choices = {});

// A console run held in memory, for checking whole runs by the thousand: the table and
// the console's answer are text, and the console output and the four files are strings,
// each file holding its earlier content before the run.
struct MemoryRun {
  std::string_view table;
  std::string_view answer;
  std::string console;
  std::array<std::string, output_file_count> files;  // by row of output_files
  // The most bytes each output takes; a write beyond it fails (38) like a full device.
  std::size_t capacity = std::size_t{1} << 30;
};

// The run of run_console on `run`, on the calling thread alone, with `files` naming the
// table and the files in diagnostics and warnings; every output and failure is the one
// run_console gives for the same table, answer and earlier content. No directory is
// locked; diagnostics 63 go to `diagnostic_fd`.
ConsoleRunEnd run_in_memory(const ConsoleRunFiles& files, MemoryRun& run, int diagnostic_fd);

// The band file of a console run: band_file.h's name in the sigma file's directory.
std::string band_file_path(const ConsoleRunFiles& files);

// The standard-error line of a warning: "capture: warning: " and its message.
std::string warning_line(const capture::Warning& warning);

}  // namespace records
