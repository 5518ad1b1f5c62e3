#pragma once
// The program's arguments: the console dialogue, or a batch of reactions.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"
#include "records/console_run.h"

namespace driver {

// The console dialogue's options; none gives exactly the program without arguments.
// What the run itself is told (--reaction, --energies, --band) are its choices.
struct ConsoleOptions : records::ConsoleChoices {
  std::optional<std::string> table;  // another nuclide table, which must exist
  bool strict = false;               // a warning makes the exit status 3
};

struct Command {
  enum class Kind { Interactive, Help, Version, Batch, Merge, Compare, Invalid };
  Kind kind = Kind::Interactive;
  ConsoleOptions console;       // Interactive, Compare
  std::string measured_file;    // Compare
  batch::BatchOptions batch;    // Batch
  std::string merge_directory;  // Merge
  std::string error;            // Invalid: what is wrong, for the standard error stream
};

// The arguments after the program name, read by the rows of the option table
// (command_line.cpp), which say which options go together; usage_text() shows them.
// "--help" or "--version" anywhere asks for that alone; otherwise each option at most
// once, in any order, a value also given as "--table=FILE".
Command parse_command_line(std::span<const std::string_view> arguments);

// Usage and options, for --help.
std::string usage_text();

// The synopsis of each way to run the program, one line each as "capture --merge DIR",
// in the order usage_text() shows them.
std::vector<std::string> synopses();

}  // namespace driver
