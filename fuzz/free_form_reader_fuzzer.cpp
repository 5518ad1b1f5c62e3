// Fuzz target: the free-form reader on arbitrary bytes, held against the plain reader
// of the tests (tests/textio/plain_reader.h), which reads whole records and converts
// each value with strtod. The bytes are read as the nuclide table (five numbers a
// read, the end-of-file test before each, then a rewind and the same again) and as the
// console answer (four numbers a read until the input ends), through a read-ahead of a
// size the first byte picks, down to one byte, so that items, line ends and blank runs
// straddle the edge of the buffered bytes. Both readers must end every read alike: the
// same values to the bit, or the same diagnostic at the same line and column with the
// same text. Every blank- or comma-separated word must convert alike as well.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_files.h"
#include "textio/free_form_reader.h"
#include "textio/input_channel.h"
#include "textio/io_failure.h"
#include "textio/plain_reader.h"

namespace {

using fuzzing::require;
using plain_reading::ReadOutcome;

constexpr int table_unit = textio::unit::table;
constexpr std::size_t read_sizes[] = {textio::default_read_size, 1, 2, 3, 5, 8, 13, 64};

ReadOutcome channel_read(textio::InputChannel& channel, std::span<double> targets,
                         const std::string& file) {
  try {
    textio::read_free_form(channel, targets);
  } catch (const textio::IoFailure& failure) {
    require(failure.unit() == channel.unit() && failure.file() == file, "failure names its file");
    require(failure.location().has_value(), "a failed read has a location");
    const textio::InputLocation& at = *failure.location();
    return {failure.number(), at.line, at.column, at.text, at.text_cut};
  }
  return {};
}

void require_same_read(const ReadOutcome& got, const ReadOutcome& expected,
                       std::span<const double> got_values, std::span<const double> values) {
  require(got == expected, "the readers end a read differently");
  for (std::size_t i = 0; i < values.size(); ++i) {
    require(std::bit_cast<std::uint64_t>(got_values[i]) == std::bit_cast<std::uint64_t>(values[i]),
            "the readers read different values");
  }
}

// The lookups' walk twice, with a rewind between: records until the end-of-file test
// holds, each read compared.
void read_as_table(std::string_view bytes, std::size_t read_size) {
  const std::string path = fuzzing::scratch_directory() + "/WS4_Beta4.txt";
  fuzzing::write_whole_file(path, bytes);
  auto table = textio::InputChannel::open_file(table_unit, path, read_size);
  plain_reading::PlainReader plain{std::string(bytes), false};
  for (int scan = 0; scan < 2; ++scan) {
    for (;;) {
      const bool at_end = plain.at_end_of_file();
      require(table.at_end_of_file() == at_end, "the readers see the end of the file differently");
      if (at_end) break;
      std::vector<double> got(5, -1.0), expected(5, -1.0);
      const ReadOutcome expected_outcome = plain.read(expected);
      require_same_read(channel_read(table, got, path), expected_outcome, got, expected);
    }
    table.rewind();
    plain.rewind();
  }
}

void read_as_console(std::string_view bytes, std::size_t read_size) {
  const std::string path = fuzzing::scratch_directory() + "/console";
  fuzzing::write_whole_file(path, bytes);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  require(fd >= 0, "open the console file");
  auto console = textio::InputChannel::console(fd, "/dev/stdin", read_size);
  plain_reading::PlainReader plain{std::string(bytes), true};
  // Reads until the input ends: each one starts on a record of its own.
  for (;;) {
    std::vector<double> got(4, -1.0), expected(4, -1.0);
    const ReadOutcome expected_outcome = plain.read(expected);
    require_same_read(channel_read(console, got, "/dev/stdin"), expected_outcome, got, expected);
    if (expected_outcome.diagnostic == 24) break;
  }
  ::close(fd);
}

// Each blank- or comma-separated word through both conversions.
void convert_words(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = std::min(bytes.find_first_of(" \t,\n/", pos), bytes.size());
    const std::string_view word = bytes.substr(pos, end - pos);
    pos = end + 1;
    if (word.empty()) continue;
    const textio::ConvertedValue converted = textio::convert_real(word);
    const plain_reading::Conversion expected = plain_reading::convert_item(word);
    require((converted.ok ? 0 : converted.syntax_error ? 59 : 64) == expected.diagnostic,
            "a word converts to a different diagnostic");
    require(!converted.ok || std::bit_cast<std::uint64_t>(converted.value) ==
                                 std::bit_cast<std::uint64_t>(expected.value),
            "a word converts to a different double");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t read_size = read_sizes[data[0] % std::size(read_sizes)];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  read_as_table(bytes, read_size);
  read_as_console(bytes, read_size);
  convert_words(bytes);
  return 0;
}
