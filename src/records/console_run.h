#pragma once
// One run of the console program: from connecting its files to the closing report.

#include <string>
#include <vector>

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

// How a console run that did not fail ended, and its warnings for the standard error
// stream, which come after everything else the run writes.
struct ConsoleRunEnd {
  capture::End end = capture::End::Complete;
  std::vector<capture::Warning> warnings;
};

// Locks the directory of the four files for this run (a run already writing there ends
// this one with diagnostic 75 before any output, naming "sigma_cap.DAT"), connects the
// table and the four files (creating those that are missing), loads the table, asks for the reaction on the console, computes it on
// `threads` threads (0: one per core) and writes its records. A failed read or write, a
// malformed number or an energy grid too large ends the run with capture::Error after
// every file has received the records written before it.
ConsoleRunEnd run_console(const ConsoleRunFiles& files, textio::InputChannel& console_input,
                          textio::OutputChannel& console_output, unsigned threads = 0,
                          int diagnostic_fd = 2);

// The standard-error line of a warning: "capture: warning: " and its message.
std::string warning_line(const capture::Warning& warning);

}  // namespace records
