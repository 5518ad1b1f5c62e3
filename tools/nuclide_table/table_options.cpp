/*
 * Builds a CLI11 parser over local strings and parses the reversed argument list. Only then does
 * it set each optional file name, based on whether its option appeared, so an empty value is never
 * mistaken for an absent one.
 */
#include "nuclide_table/table_options.h"

#include <CLI/CLI.hpp>

namespace nuclide_table {
namespace {

std::string file_name_given(const std::string& name) {
  // A non-empty return is CLI11's validation failure message; an empty string accepts the value.
  return name.empty() ? "needs a file name" : "";
}

// The value of an option or positional argument that was given, else nothing.
std::optional<std::string> value_of(const CLI::Option* option, const std::string& value) {
  if (option->count() == 0) return std::nullopt;
  return value;
}

}  // namespace

TableOptions parse_table_options(const std::vector<std::string>& arguments) {
  TableOptions options;
  std::string masses, deformations, output;
  CLI::App app;
  // Called without arguments, this removes CLI11's own help flag so that -h,--help can be an
  // ordinary flag.
  app.set_help_flag();  // the program prints its own usage text
  app.add_flag("-h,--help", options.help);
  CLI::Option* masses_option = app.add_option("--masses", masses);
  CLI::Option* deformations_option = app.add_option("--deformations", deformations);
  CLI::Option* measured_only = app.add_flag("--measured-only", options.measured_only);
  CLI::Option* liquid_drop = app.add_flag("--liquid-drop", options.liquid_drop);
  CLI::Option* output_option = app.add_option("OUT", output);
  for (CLI::Option* file : {masses_option, deformations_option, output_option}) {
    file->type_name("FILE")->check(file_name_given);
  }
  for (CLI::Option* flag : {measured_only, liquid_drop}) {
    // Repeating a flag, or giving it a value such as --liquid-drop=false, makes the parse fail.
    flag->disable_flag_override()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
  }
  // --liquid-drop takes no data.
  liquid_drop->excludes(masses_option)->excludes(deformations_option)->excludes(measured_only);
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    throw UsageError(error.what());
  }
  // count() tells whether a file was given; an empty name was already refused by file_name_given.
  options.masses = value_of(masses_option, masses);
  options.deformations = value_of(deformations_option, deformations);
  options.output = value_of(output_option, output);
  return options;
}

}  // namespace nuclide_table
