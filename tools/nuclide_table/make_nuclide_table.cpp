// make_nuclide_table: writes a nuclide table for capture (see usage_text and
// docs/nuclide-data.md) to a file or to standard output.
#include <cstddef>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "nuclide_table/ame_mass_file.h"
#include "nuclide_table/bundled_data.h"
#include "nuclide_table/deformation_csv.h"
#include "nuclide_table/evaluated_table.h"
#include "nuclide_table/input_error.h"
#include "nuclide_table/liquid_drop_table.h"
#include "nuclide_table/table_options.h"
#include "nuclide_table/table_record.h"

namespace {

using namespace nuclide_table;

constexpr const char* usage_text =
    "usage: make_nuclide_table [--masses FILE] [--deformations FILE] [--measured-only] [OUT]\n"
    "       make_nuclide_table --liquid-drop [OUT]\n"
    "Writes a nuclide table (A, Z, mass excess in MeV, two deformation parameters) to OUT,\n"
    "or to standard output. Save it as WS4_Beta4.txt in the directory where capture runs.\n"
    "\n"
    "By default the table holds every nuclide of the built-in Atomic Mass Evaluation 2020\n"
    "and FRDM(2012) tables: the evaluation's mass excess, measured or estimated, else\n"
    "FRDM(2012)'s; FRDM(2012)'s beta2 and beta4 (0 where it has none). Liquid-drop nuclides\n"
    "beyond both data sets follow them.\n"
    "  --masses FILE        a mass file in the AME 2020 layout (mass.mas20) in place of\n"
    "                       the built-in one\n"
    "  --deformations FILE  a CSV file Z,N,A,beta2,beta4[,...] in place of the built-in\n"
    "                       FRDM(2012) table; a mass_excess_MeV column gives the model masses\n"
    "  --measured-only      only measured masses of the mass file; estimated ones (#) give\n"
    "                       way to the model's\n"
    "  --liquid-drop        the liquid-drop table alone, no data sets (deformations 0)\n";

// capture loads this many records into its grid and needs at least as many.
constexpr std::size_t records_capture_loads = 10000;

// Thrown when the command cannot do its work; main prints it and exits with 1.
struct Failure {
  std::string message;
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot open " + path};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw Failure{"error while reading " + path};
  return text.str();
}

std::vector<EvaluatedMass> masses(const TableOptions& options) {
  if (!options.masses) {
    return read_ame_mass_file(bundled_mass_file(), std::string(bundled_mass_file_name));
  }
  return read_ame_mass_file(read_file(*options.masses), *options.masses);
}

std::vector<ModelNuclide> model(const TableOptions& options) {
  if (!options.deformations) {
    return read_deformation_csv(bundled_deformation_file(),
                                std::string(bundled_deformation_file_name));
  }
  return read_deformation_csv(read_file(*options.deformations), *options.deformations);
}

EvaluatedTable evaluated_table(const TableOptions& options) {
  EvaluatedTable table =
      make_evaluated_table(masses(options), model(options), options.measured_only);
  if (table.records.size() < records_capture_loads) {
    throw Failure{"the table would have " + std::to_string(table.records.size()) +
                  " records; capture needs at least " + std::to_string(records_capture_loads)};
  }
  if (table.evaluated > records_capture_loads) {
    std::cerr << "make_nuclide_table: warning: " << table.evaluated
              << " evaluated nuclides; capture loads only the first " << records_capture_loads
              << " into its grid\n";
  }
  return table;
}

std::string describe(const EvaluatedTable& table) {
  std::string text = std::to_string(table.evaluated) + " evaluated (" +
                     std::to_string(table.from_mass_file) + " masses from the mass file, " +
                     std::to_string(table.from_model) + " from the model), then " +
                     std::to_string(table.records.size() - table.evaluated) +
                     " liquid-drop extensions";
  if (table.without_mass > 0) {
    text += "; " + std::to_string(table.without_mass) + " nuclides without a mass left out";
  }
  return text;
}

void write(const std::vector<Record>& records, const std::optional<std::string>& output) {
  if (!output) {
    write_table(std::cout, records);
    std::cout.flush();
    if (!std::cout) throw Failure{"cannot write to standard output"};
    return;
  }
  std::ofstream file(*output, std::ios::binary);
  if (!file) throw Failure{"cannot open " + *output + " for writing"};
  write_table(file, records);
  file.close();
  if (!file) throw Failure{"error while writing " + *output};
}

int run(const TableOptions& options) {
  if (options.liquid_drop) {
    const std::vector<Record> table = make_liquid_drop_table();
    write(table, options.output);
    if (options.output) {
      std::cerr << "make_nuclide_table: wrote " << table.size() << " records to " << *options.output
                << "\n";
    }
    return 0;
  }
  const EvaluatedTable table = evaluated_table(options);
  write(table.records, options.output);
  if (options.output) {
    std::cerr << "make_nuclide_table: wrote " << table.records.size() << " records to "
              << *options.output << ": " << describe(table) << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TableOptions options;
  try {
    options = parse_table_options(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "make_nuclide_table: " << e.what()
              << "\nTry 'make_nuclide_table --help' for more information.\n";
    return 2;
  }
  if (options.help) {
    std::cout << usage_text;
    return 0;
  }
  try {
    return run(options);
  } catch (const InputError& e) {
    std::cerr << "make_nuclide_table: " << e.what() << "\n";
  } catch (const Failure& e) {
    std::cerr << "make_nuclide_table: " << e.message << "\n";
  }
  return 1;
}
