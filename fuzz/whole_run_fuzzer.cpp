// Fuzz target: a whole run in process on an arbitrary table text and console answer.
// A run ends normally, on a shallow pocket, or with a diagnostic of the channel that
// failed (or of an energy grid too large); afterwards every output file holds either
// its old content or whole records of this run. A file size limit bounds each run: a
// write beyond it fails (38) like a full device, and the other files must still hold
// their records.

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "fuzz_tables.h"
#include "records/console_run.h"
#include "scratch_files.h"
#include "textio/io_failure.h"

namespace {

using fuzzing::require;

constexpr std::size_t max_block_size = 2048;
constexpr rlim_t file_size_limit = rlim_t{4} << 20;
const std::string old_content = "content before the run\n";

// Bounded runs: a file growing beyond the limit fails its write (EFBIG) instead of
// ending the process. Set up on the first input, after libFuzzer's own signal handlers.
void limit_file_size() {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{file_size_limit, file_size_limit};
  require(::setrlimit(RLIMIT_FSIZE, &limit) == 0, "setrlimit");
}

struct Scratch {
  Scratch() { limit_file_size(); }

  std::string directory = fuzzing::scratch_directory();
  records::ConsoleRunFiles files{.table = directory + "/WS4_Beta4.txt",
                                 .reaction = records::ReactionFileNames::in(directory)};
  // The output files by unit.
  std::map<int, std::string> outputs = [this] {
    std::map<int, std::string> by_unit;
    for (std::size_t i = 0; i < capture::detail::output_file_count; ++i) {
      by_unit.emplace(capture::detail::output_files[i].unit, files.reaction.paths[i]);
    }
    return by_unit;
  }();
  int console_in = fuzzing::memory_file("console-in");
  int console_out = fuzzing::memory_file("console-out");
  int diagnostics = fuzzing::memory_file("diagnostics");
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

// Old content, or whole CR LF records; a file whose write failed may end cut.
void check_output_file(const std::string& path, bool write_failed) {
  const std::string content = fuzzing::read_whole_file(path);
  if (content == old_content || write_failed) return;
  require(content.size() >= 2 && content.ends_with("\r\n"), "an output file ends inside a record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  Scratch& s = scratch();
  FuzzedDataProvider data(bytes, size);
  const int shape = data.ConsumeIntegralInRange(0, 3);
  const std::string answer = data.ConsumeRandomLengthString(256);
  const std::string block = data.ConsumeRandomLengthString(max_block_size);

  fuzzing::write_whole_file(s.files.table, fuzzing::table_text(shape, block));
  for (const auto& [unit, path] : s.outputs) fuzzing::write_whole_file(path, old_content);
  fuzzing::take_memory_file(s.console_out);
  fuzzing::take_memory_file(s.diagnostics);
  fuzzing::take_memory_file(s.console_in);
  require(::pwrite(s.console_in, answer.data(), answer.size(), 0) ==
              static_cast<ssize_t>(answer.size()),
          "write the console answer");

  auto console_input = textio::InputChannel::console(s.console_in);
  auto console_output = textio::OutputChannel::console(s.console_out, "/dev/stdout", s.diagnostics);
  int failed_write_unit = 0;
  try {
    records::run_console(s.files, console_input, console_output, 0, s.diagnostics);
  } catch (const textio::IoFailure& failure) {
    const int n = failure.number();
    const int unit = failure.unit();
    const bool read_failure = (n == 24 || n == 59 || n == 64) && (unit == 1 || unit == -4);
    const bool write_failure = n == 38 && s.outputs.count(unit) == 1;
    const std::string too_large = "capture: severe (65): energy grid too large, unit 11, file " +
                                  s.files.reaction[capture::detail::FileId::transmission];
    const bool grid_too_large = n == 65 && failure.what() == too_large;
    require(read_failure || write_failure || grid_too_large,
            "a run fails with an unexpected diagnostic");
    if (write_failure) failed_write_unit = unit;
  }
  for (const auto& [unit, path] : s.outputs) check_output_file(path, unit == failed_write_unit);
  return 0;
}
