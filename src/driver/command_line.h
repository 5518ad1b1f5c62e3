#pragma once
// The program's arguments: the console dialogue, or a batch of reactions.

#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// The arguments after the program name. "--help" or "--version" anywhere asks for that
// alone; "--merge DIR" stands alone. Otherwise options, each at most once, in any order,
// a value also given as "--table=FILE": with "--batch REACTIONS", a batch with any of the
// other options; with "--compare FILE", the comparison with measured cross sections with
// any of "--table FILE" and "--strict"; without either, the console dialogue with any of
// "--table FILE", "--strict", "--reaction NUCLEI" and "--energies SPEC".
Command parse_command_line(std::span<const std::string_view> arguments);

// Usage and options, for --help.
std::string usage_text();

}  // namespace driver
