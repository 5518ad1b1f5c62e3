#pragma once
// The command line of make_nuclide_table:
//   make_nuclide_table [--masses FILE] [--deformations FILE] [--measured-only] [OUT]
//   make_nuclide_table --liquid-drop [OUT]
//   make_nuclide_table --help
// An option's value may also be written --masses=FILE.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace nuclide_table {

struct TableOptions {
  bool help = false;
  bool liquid_drop = false;
  bool measured_only = false;
  std::optional<std::string> masses;        // mass file; the bundled one when absent
  std::optional<std::string> deformations;  // deformation CSV; the bundled one when absent
  std::optional<std::string> output;        // standard output when absent
};

// A command line that is not one of the forms above; what() says what is wrong.
struct UsageError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// `arguments` without the program name. Throws UsageError.
TableOptions parse_table_options(const std::vector<std::string>& arguments);

}  // namespace nuclide_table
