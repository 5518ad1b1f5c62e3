#include "table_options.h"

#include <cstddef>
#include <utility>

namespace nuclide_table {
namespace {

void set_once(bool& flag, const std::string& name) {
  if (flag) throw UsageError(name + " given twice");
  flag = true;
}

void set_once(std::optional<std::string>& value, const std::string& name, std::string text) {
  if (value) throw UsageError(name + " given twice");
  if (text.empty()) throw UsageError(name + " needs a file name");
  value = std::move(text);
}

}  // namespace

TableOptions parse_table_options(const std::vector<std::string>& arguments) {
  TableOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    if (name == "--masses" || name == "--deformations") {
      std::optional<std::string>& value =
          name == "--masses" ? options.masses : options.deformations;
      if (equals != std::string::npos) {
        set_once(value, name, argument.substr(equals + 1));
      } else if (i + 1 < arguments.size()) {
        set_once(value, name, arguments[++i]);
      } else {
        throw UsageError(name + " needs a file name");
      }
    } else if (argument == "--measured-only") {
      set_once(options.measured_only, argument);
    } else if (argument == "--liquid-drop") {
      set_once(options.liquid_drop, argument);
    } else if (argument == "-h" || argument == "--help") {
      options.help = true;
    } else if (argument.starts_with("-")) {
      throw UsageError("unknown option " + argument);
    } else {
      if (options.output) throw UsageError("more than one output file: " + argument);
      if (argument.empty()) throw UsageError("an empty output file name");
      options.output = argument;
    }
  }
  if (options.liquid_drop && (options.masses || options.deformations || options.measured_only)) {
    throw UsageError(
        "--liquid-drop takes no data: it cannot go with --masses, --deformations "
        "or --measured-only");
  }
  return options;
}

}  // namespace nuclide_table
