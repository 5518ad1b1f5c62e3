// Fuzz target: a whole console run on an arbitrary table text and console answer, held
// in memory on one thread: the table is parsed, the reaction asked for and computed, and
// every record of the console and the four files rendered, as a console run does, into
// strings. A run ends normally, on a shallow pocket, or with a diagnostic of the channel
// that failed (or of an energy grid too large); every output then holds its old content
// or whole CR LF records, and each record with asterisks has its diagnostic 63. An
// output takes at most 1 MiB: a write beyond fails (38) like a full device.
//
// One input in 64 also runs as the console program does: through real files in a scratch
// directory, on its threads, under a file size limit of the same 1 MiB. It must end the
// same way and leave the same bytes on the console, among the diagnostics and in every
// file, a file cut by the limit included.

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_tables.h"
#include "records/console_run.h"
#include "scratch_files.h"
#include "textio/diagnostic.h"
#include "textio/io_failure.h"

namespace {

using fuzzing::require;
using records::output_file_count;
using records::output_files;

constexpr std::size_t max_block_size = 2048;
// Room for the files of real reactions (T.dat of 48Ca + 248Cm: 417 kB), a bound on
// absurd ones.
constexpr std::size_t output_limit = std::size_t{1} << 20;
constexpr std::size_t inputs_per_file_run = 64;
const std::string old_content = "content before the run\n";

// How a run ended: its end and warnings, or its diagnostic and the failed read's place.
struct Ending {
  std::string text;
  int failed_unit = 0;  // the output whose write failed (38), if any
  std::string diagnostics;
};

// Bounds the files of the file-based run while it lasts: a file growing beyond the
// limit fails its write (EFBIG) instead of ending the process. The table, which may be
// larger, is written before.
class FileSizeLimit {
 public:
  FileSizeLimit() {
    // Set up on the first such run, after libFuzzer's own signal handlers.
    static const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    (void)ignored;
    set(output_limit);
  }
  ~FileSizeLimit() { set(RLIM_INFINITY); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  static void set(rlim_t bytes) {
    const rlimit limit{bytes, RLIM_INFINITY};
    require(::setrlimit(RLIMIT_FSIZE, &limit) == 0, "setrlimit");
  }
};

// What lasts from input to input: the scratch files, and the strings of the table and
// of the run in memory, whose memory is kept.
struct Harness {
  std::string directory = fuzzing::scratch_directory();
  records::ConsoleRunFiles files{.table = directory + "/WS4_Beta4.txt",
                                 .reaction = records::ReactionFileNames::in(directory)};
  int console_in = fuzzing::memory_file("console-in");
  int console_out = fuzzing::memory_file("console-out");
  int diagnostics = fuzzing::memory_file("diagnostics");
  std::string table;
  records::MemoryRun memory{.capacity = output_limit};
};

Harness& harness() {
  static Harness h;
  return h;
}

// Runs `run`; a failure must be one a run can meet on this input.
template <class Run>
Ending run_to_end(const Harness& h, Run run) {
  Ending ending;
  try {
    const records::ConsoleRunEnd end = run();
    ending.text = capture::end_name(end.end);
    for (const capture::Warning& warning : end.warnings) {
      ending.text += "\n" + records::warning_line(warning);
    }
  } catch (const textio::IoFailure& failure) {
    const int n = failure.number();
    const int unit = failure.unit();
    const bool read_failure = (n == 24 || n == 59 || n == 64) && (unit == 1 || unit == -4);
    const bool write_failure =
        n == 38 && std::any_of(output_files.begin(), output_files.end(),
                               [&](const capture::OutputFile& file) { return file.unit == unit; });
    const std::string too_large = "capture: severe (65): energy grid too large, unit 11, file " +
                                  h.files.reaction[records::FileId::transmission];
    const bool grid_too_large = n == 65 && failure.what() == too_large;
    require(read_failure || write_failure || grid_too_large,
            "a run fails with an unexpected diagnostic");
    if (write_failure) ending.failed_unit = unit;
    ending.text = failure.what() + ("\n" + textio::location_line(failure));
  }
  ending.diagnostics = fuzzing::take_memory_file(h.diagnostics);
  return ending;
}

Ending run_in_memory(Harness& h, std::string_view answer) {
  h.memory.table = h.table;
  h.memory.answer = answer;
  h.memory.console.clear();
  for (std::string& file : h.memory.files) file = old_content;
  return run_to_end(h, [&] { return records::run_in_memory(h.files, h.memory, h.diagnostics); });
}

// The run as the console program makes it; leaves the console and the files in `console`
// and `files`.
Ending run_on_files(const Harness& h, std::string_view answer, std::string& console,
                    std::array<std::string, output_file_count>& files) {
  fuzzing::write_whole_file(h.files.table, h.table);
  for (const std::string& path : h.files.reaction.paths) fuzzing::write_whole_file(path, old_content);
  fuzzing::take_memory_file(h.console_out);
  fuzzing::take_memory_file(h.console_in);
  require(::pwrite(h.console_in, answer.data(), answer.size(), 0) ==
              static_cast<ssize_t>(answer.size()),
          "write the console answer");
  const Ending ending = run_to_end(h, [&] {
    const FileSizeLimit limit;
    auto console_input = textio::InputChannel::console(h.console_in);
    auto console_output =
        textio::OutputChannel::console(h.console_out, "/dev/stdout", h.diagnostics);
    return records::run_console(h.files, console_input, console_output, 0, h.diagnostics);
  });
  console = fuzzing::take_memory_file(h.console_out);
  for (std::size_t i = 0; i < output_file_count; ++i) {
    files[i] = fuzzing::read_whole_file(h.files.reaction.paths[i]);
  }
  return ending;
}

// The hash that picks the inputs run on files too: FNV-1a, the same on every machine, so
// that a seed made to be picked is picked everywhere.
std::uint64_t fnv1a(const std::uint8_t* bytes, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3;
  return hash;
}

// The records of an output: whether each ends in CR LF and holds no line end of its own,
// and how many hold a field too narrow for its value, which is asterisks (six or more,
// the narrowest field's width: the text "E*" is no field).
struct Records {
  bool whole = true;
  std::size_t with_asterisks = 0;
};

Records records_of(std::string_view text) {
  Records records;
  const bool any_asterisks = text.find("******") != std::string_view::npos;
  while (!text.empty()) {
    const auto* line_feed = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
    if (line_feed == nullptr) return {false, records.with_asterisks};
    const std::string_view record(text.data(), static_cast<std::size_t>(line_feed - text.data()));
    if (!record.ends_with('\r') || std::memchr(record.data(), '\r', record.size() - 1) != nullptr) {
      records.whole = false;
    }
    if (any_asterisks && record.find("******") != std::string_view::npos) ++records.with_asterisks;
    text.remove_prefix(record.size() + 1);
  }
  return records;
}

std::size_t occurrences(std::string_view text, std::string_view line) {
  std::size_t count = 0;
  for (std::size_t at = text.find(line); at != std::string_view::npos;
       at = text.find(line, at + line.size())) {
    ++count;
  }
  return count;
}

// Every output holds its old content or whole records; a record with asterisks is
// followed by its diagnostic 63 naming its channel, and nothing else is.
void check_memory_run(const Harness& h, const Ending& ending) {
  const records::MemoryRun& run = h.memory;
  const auto diagnostic_63 = [](int unit, std::string_view file) {
    return textio::diagnostic_line(textio::Diagnostic::OutputConversion, false, unit, file) + "\n";
  };
  const Records console = records_of(run.console);
  require(console.whole, "the console ends inside a record");
  std::size_t with_asterisks = console.with_asterisks;
  // Records cut by the limit take their asterisks along.
  const bool records_cut = ending.failed_unit != 0;
  require(records_cut ||
              occurrences(ending.diagnostics, diagnostic_63(-1, "/dev/stdout")) == with_asterisks,
          "a console record with asterisks and its diagnostic 63 disagree");
  for (std::size_t i = 0; i < output_file_count; ++i) {
    if (run.files[i] == old_content) continue;
    const Records file = records_of(run.files[i]);
    require(file.whole || output_files[i].unit == ending.failed_unit,
            "an output file ends inside a record");
    const std::string line = diagnostic_63(output_files[i].unit, h.files.reaction.paths[i]);
    require(records_cut || occurrences(ending.diagnostics, line) == file.with_asterisks,
            "a record with asterisks and its diagnostic 63 disagree");
    with_asterisks += file.with_asterisks;
  }
  require(records_cut || occurrences(ending.diagnostics, "\n") == with_asterisks,
          "a diagnostic that no record explains");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  Harness& h = harness();
  FuzzedDataProvider data(bytes, size);
  const int shape = data.ConsumeIntegralInRange(0, 3);
  const std::string answer = data.ConsumeRandomLengthString(256);
  fuzzing::table_text(shape, data.ConsumeRandomLengthString(max_block_size), h.table);

  const Ending in_memory = run_in_memory(h, answer);
  check_memory_run(h, in_memory);

  if (fnv1a(bytes, size) % inputs_per_file_run != 0) return 0;
  std::string console;
  std::array<std::string, output_file_count> files;
  const Ending on_files = run_on_files(h, answer, console, files);
  require(on_files.text == in_memory.text, "the runs in memory and on files end differently");
  require(on_files.diagnostics == in_memory.diagnostics, "the runs' diagnostics differ");
  require(console == h.memory.console, "the runs' consoles differ");
  require(files == h.memory.files, "the runs' files differ");
  return 0;
}
