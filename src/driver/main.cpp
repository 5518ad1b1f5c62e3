// capture: capture cross sections of heavy-ion reactions, one reaction per run at the
// console, or a batch of them with --batch.

#include <csignal>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"
#include "batch/refusal.h"
#include "batch/summary_merge.h"
#include "capture/comparison.h"
#include "capture/compute.h"
#include "capture/error.h"
#include "capture/measurement.h"
#include "capture/nuclide_table.h"
#include "capture/version.h"
#include "driver/command_line.h"
#include "driver/exfor_compare.h"
#include "records/comparison_line.h"
#include "records/console_run.h"
#include "records/run_files.h"
#include "records/table_hint.h"
#include "textio/input_channel.h"
#include "textio/io_failure.h"
#include "textio/output_channel.h"
#include "textio/registry.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Memory freed in a run stays with the process: given back to the system and taken again,
// each page costs a fault anew (about 10 us on a virtual machine), and a long run frees
// and takes its energies' records thousands of times.
void keep_freed_memory() {
#ifdef __GLIBC__
  constexpr int kept_bytes = 64 << 20;
  mallopt(M_TRIM_THRESHOLD, kept_bytes);
#endif
}

// The console dialogue; its warnings follow everything else it writes.
int run_interactive(const driver::ConsoleOptions& options) {
  records::ConsoleRunFiles files;
  if (options.table) {
    files.table = *options.table;
    files.table_must_exist = true;
  }
  auto console_input = textio::InputChannel::console();
  auto console_output = textio::OutputChannel::console();
  const records::ConsoleRunEnd end = records::run_console(
      files, console_input, console_output, 0, 2,
      {options.reaction, options.energies, options.band});
  console_output.close();
  for (const capture::Warning& warning : end.warnings) {
    textio::write_diagnostic(2, records::warning_line(warning));
  }
  return options.strict && !end.warnings.empty() ? textio::strict_warning : textio::complete;
}

// The reaction of a measured file computed and compared with it: one line on standard
// output, then the warnings of the computation. An EXFOR entry ("ENTRY.x4", or
// "ENTRY.x4:SUBENTRY" for one subentry) gives a line per usable subentry, each followed
// by its warnings, after a warning for each subentry left out.
int run_compare(const std::string& measured_file, const driver::ConsoleOptions& options) {
  const std::optional<driver::ExforFile> exfor = driver::exfor_file(measured_file);
  const driver::ExforMeasurements measured =
      exfor ? driver::exfor_measurements(*exfor)
            : driver::ExforMeasurements{{capture::read_measurement(measured_file)}, {}};
  for (const capture::Warning& warning : measured.warnings) {
    textio::write_diagnostic(2, records::warning_line(warning));
  }
  if (measured.measurements.empty()) throw driver::no_usable_subentry(*exfor);
  const auto table = capture::NuclideTable::from_file(
      options.table.value_or(std::string(records::table_file_name)));
  bool warned = !measured.warnings.empty();
  // The warnings name what a comparison computes, not the files it does not write.
  capture::ComputeOptions computation;
  computation.warnings_name_files = false;
  for (const capture::Measurement& measurement : measured.measurements) {
    const capture::Result result = capture::compute(measurement.reaction, table, computation);
    // A line feed alone ends the line, for the scripts that read it.
    const std::string line =
        records::comparison_line(measurement, capture::compare(result, measurement)) + "\n";
    if (std::fputs(line.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
      throw textio::IoFailure(textio::Diagnostic::WriteError, textio::console_output_unit,
                              "/dev/stdout");
    }
    for (const capture::Warning& warning : result.warnings) {
      textio::write_diagnostic(2, records::warning_line(warning));
    }
    warned = warned || !result.warnings.empty();
  }
  return options.strict && warned ? textio::strict_warning : textio::complete;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed standard output is a failed write, reported as such, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  // So is a file that reaches the size limit (ulimit -f): the write fails with EFBIG and
  // ends the run with 38, as a full disk does.
  std::signal(SIGXFSZ, SIG_IGN);
  keep_freed_memory();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const driver::Command command = driver::parse_command_line(arguments);
  try {
    switch (command.kind) {
      case driver::Command::Kind::Interactive:
        return run_interactive(command.console);
      case driver::Command::Kind::Batch:
        return batch::run_batch(command.batch);
      case driver::Command::Kind::Merge:
        return batch::run_merge(command.merge_directory);
      case driver::Command::Kind::Compare:
        return run_compare(command.measured_file, command.console);
      case driver::Command::Kind::Help:
        textio::write_standard_output(driver::usage_text());
        return textio::complete;
      case driver::Command::Kind::Version:
        textio::write_standard_output("capture " + std::string(capture::version) + "\n");
        return textio::complete;
      case driver::Command::Kind::Invalid:
        std::fprintf(stderr, "%s\nTry 'capture --help' for more information.\n",
                     command.error.c_str());
        return textio::invalid_command_line;
    }
  } catch (const batch::Refusal& refusal) {
    textio::write_diagnostic(2, refusal.what());
    return refusal.status();
  } catch (const capture::Error& failure) {
    textio::write_diagnostic(2, failure.what());
    if (textio::location_of(failure)) textio::write_diagnostic(2, textio::location_line(failure));
    if (const auto hint = records::missing_table_hint(failure)) textio::write_diagnostic(2, *hint);
    return failure.number();
  } catch (const std::bad_alloc&) {
    // Every channel has put its records into its file on the way out.
    textio::write_diagnostic(2, textio::diagnostic_line(textio::Diagnostic::OutOfMemory, true));
    return textio::exit_status(textio::Diagnostic::OutOfMemory);
  }
  return textio::complete;
}
