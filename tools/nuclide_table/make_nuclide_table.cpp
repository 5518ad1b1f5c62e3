// make_nuclide_table: writes a nuclide table for capture (see usage_text and
// docs/nuclide-data.md) to a file or to standard output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nuclide_table/ame_mass_file.h"
#include "nuclide_table/bundled_data.h"
#include "nuclide_table/deformation_csv.h"
#include "nuclide_table/evaluated_table.h"
#include "nuclide_table/input_error.h"
#include "nuclide_table/liquid_drop_table.h"
#include "nuclide_table/table_options.h"
#include "nuclide_table/table_record.h"
#include "textio/input_channel.h"
#include "textio/io_failure.h"
#include "textio/regular_file.h"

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

// An input file read whole, a pipe as well; a line longer than 1 MiB (a device such as
// /dev/zero, a file that is no text) ends the run once that much of it was read.
std::string read_file(const std::string& path) {
  std::optional<std::string> text;
  try {
    text = textio::read_bounded_file(path, 0);
  } catch (const textio::IoFailure& failure) {
    switch (static_cast<textio::Diagnostic>(failure.number())) {
      case textio::Diagnostic::RecordTooLong:
        throw Failure{path + ":" + std::to_string(failure.location()->line) +
                      ": a line longer than " + std::to_string(textio::max_record_length) +
                      " bytes"};
      case textio::Diagnostic::ReadError: throw Failure{"error while reading " + path};
      default: throw Failure{"cannot open " + path};
    }
  }
  if (!text) throw Failure{"cannot open " + path};
  return std::move(*text);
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

// Writes all of `text` to `fd`; false when the system took less.
bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Puts `text` in place of the file `path` as the batch puts its summary: written to
// "<path>.partial", created afresh and never through a link, handed to the disk and
// renamed to `path` once complete. A write that fails (a full disk, a file-size limit)
// leaves the earlier table whole. Something other than a regular file at `path` (a
// device, a pipe) is written through as it is.
void write_replacing(const std::string& text, const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    std::ofstream file(path, std::ios::binary);
    if (!file) throw Failure{"cannot open " + path + " for writing"};
    file << text;
    file.close();
    if (!file) throw Failure{"error while writing " + path};
    return;
  }
  const std::string partial = path + ".partial";
  ::unlink(partial.c_str());  // left by a killed run
  const int fd =
      ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) throw Failure{"cannot open " + path + " for writing"};
  const bool written = write_all(fd, text) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || ::rename(partial.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(partial.c_str());
    throw Failure{"error while writing " + path + ": " + reason};
  }
}

void write(const std::vector<Record>& records, const std::optional<std::string>& output) {
  if (!output) {
    write_table(std::cout, records);
    std::cout.flush();
    if (!std::cout) throw Failure{"cannot write to standard output"};
    return;
  }
  std::ostringstream text;
  write_table(text, records);
  write_replacing(text.str(), *output);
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
  // A table that reaches the file-size limit (ulimit -f) is a failed write, reported as
  // such, not a death by signal.
  std::signal(SIGXFSZ, SIG_IGN);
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
