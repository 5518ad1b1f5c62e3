// Fuzz target: the free-form reader on arbitrary bytes, read as the nuclide table (five
// numbers a read, end-of-file tests and rewinds as the lookups do) and as the console
// answer (four numbers). Every read ends with values or with diagnostic 24, 59 or 64
// for its channel; every item that has the plain form of a number converts to the
// double the C library gives for it, and 64 stands only for overflow.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scratch_files.h"
#include "textio/free_form_reader.h"
#include "textio/input_channel.h"
#include "textio/io_failure.h"

namespace {

using fuzzing::require;

constexpr int table_unit = 1;

bool read_fails_as_expected(const textio::IoFailure& failure, int unit, const std::string& file) {
  const int n = failure.number();
  return (n == 24 || n == 59 || n == 64) && failure.unit() == unit && failure.file() == file;
}

// The lookups' walk: records until the end-of-file test holds or a read fails. Returns
// the first record's values (if it was read) so a rewound channel can be compared.
std::array<double, 5> scan_table(textio::InputChannel& table, const std::string& path, bool& ok) {
  std::array<double, 5> first{};
  std::array<double, 5> record{};
  ok = false;
  try {
    for (int count = 0; !table.at_end_of_file(); ++count) {
      textio::read_free_form(table, record);
      if (count == 0) first = record;
    }
    ok = true;
  } catch (const textio::IoFailure& failure) {
    require(read_fails_as_expected(failure, table_unit, path), "unexpected table failure");
  }
  return first;
}

void read_as_table(std::string_view bytes) {
  const std::string path = fuzzing::scratch_directory() + "/WS4_Beta4.txt";
  fuzzing::write_whole_file(path, bytes);
  auto table = textio::InputChannel::open_file(table_unit, path);
  bool first_scan_ok = false, second_scan_ok = false;
  const auto first = scan_table(table, path, first_scan_ok);
  table.rewind();
  const auto again = scan_table(table, path, second_scan_ok);
  require(first_scan_ok == second_scan_ok, "a rewound table reads differently");
  if (first_scan_ok) {
    require(std::bit_cast<std::array<std::uint64_t, 5>>(first) ==
                std::bit_cast<std::array<std::uint64_t, 5>>(again),
            "a rewound table reads different values");
  }
}

void read_as_console(std::string_view bytes) {
  const std::string path = fuzzing::scratch_directory() + "/console";
  fuzzing::write_whole_file(path, bytes);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  require(fd >= 0, "open the console file");
  auto console = textio::InputChannel::console(fd);
  std::array<double, 4> answer{};
  try {
    // Reads until the input ends: each one starts on a record of its own.
    for (;;) textio::read_free_form(console, answer);
  } catch (const textio::IoFailure& failure) {
    require(read_fails_as_expected(failure, textio::console_input_unit, "/dev/stdin"),
            "unexpected console failure");
  }
  ::close(fd);
}

// sign? digits [. digits] ([EeDdQq] sign? digits)? with at least one mantissa digit.
bool plain_number(std::string_view item) {
  std::size_t i = 0, mantissa_digits = 0;
  auto digits = [&] {
    std::size_t n = 0;
    while (i < item.size() && item[i] >= '0' && item[i] <= '9') ++i, ++n;
    return n;
  };
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
  mantissa_digits += digits();
  if (i < item.size() && item[i] == '.') ++i, mantissa_digits += digits();
  if (mantissa_digits == 0) return false;
  if (i == item.size()) return true;
  if (std::string_view("EeDdQq").find(item[i]) == std::string_view::npos) return false;
  ++i;
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
  return digits() > 0 && i == item.size();
}

// Each blank- or comma-separated item of plain number form against strtod.
void convert_items(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find_first_of(" \t,\n\r/", pos);
    const std::string_view item =
        bytes.substr(pos, end == std::string_view::npos ? end : end - pos);
    pos = end == std::string_view::npos ? bytes.size() : end + 1;
    if (!plain_number(item)) continue;
    std::string c_form(item);
    for (char& c : c_form) {
      if (c == 'D' || c == 'd' || c == 'Q' || c == 'q') c = 'e';
    }
    errno = 0;
    const double expected = std::strtod(c_form.c_str(), nullptr);
    const textio::ConvertedValue converted = textio::convert_real(item);
    require(!converted.syntax_error, "a plain number is a syntax error");
    if (std::isinf(expected)) {
      require(!converted.ok, "an overflowing number converts");
    } else {
      require(converted.ok, "a plain number does not convert");
      require(
          std::bit_cast<std::uint64_t>(converted.value) == std::bit_cast<std::uint64_t>(expected),
          "a plain number converts to the wrong double");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  read_as_table(bytes);
  read_as_console(bytes);
  convert_items(bytes);
  return 0;
}
