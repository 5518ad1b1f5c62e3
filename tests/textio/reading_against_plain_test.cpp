// The channel's free-form reader against the plain one (plain_reader.h) on generated
// input: millions of items of every form the reader takes a path for (plain numbers,
// long mantissas, exact halfway cases, exponents at the edges of the double range, D
// and Q exponents, signs, repeats, malformed words), in records with every kind of
// separator, read from a table file and a console, through the usual read-ahead and
// through reads of a few bytes. Every read must end the same way (the same values to
// the bit, or the same diagnostic at the same place) and every item must convert alike.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/test_files.h"
#include "textio/channel_file.h"
#include "textio/free_form_reader.h"
#include "textio/input_channel.h"
#include "textio/io_failure.h"
#include "textio/plain_reader.h"

namespace {

using plain_reading::PlainReader;
using plain_reading::ReadOutcome;

// Random items, each of one form, drawn with fixed weights.
class ItemMaker {
 public:
  explicit ItemMaker(std::uint64_t seed) : random_(seed) {}

  std::string next() {
    const int form = below(100);
    if (form < 35) return table_number();
    if (form < 50) return many_digits();
    if (form < 62) return with_exponent();
    if (form < 72) return shortest_form();
    if (form < 77) return halfway();
    if (form < 82) return edge_case();
    if (form < 90) return repeat();
    return malformed();
  }

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

 private:
  std::string sign() {
    const int s = below(4);
    return s == 0 ? "-" : s == 1 ? "+" : "";
  }
  std::string digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + below(10));
    return text;
  }
  char exponent_letter() { return "eEdDqQ"[below(6)]; }

  // As a nuclide table writes them: -44.9463, 208, 0.0000.
  std::string table_number() {
    std::string text = sign() + digits(1 + below(4));
    if (below(3) != 0) text += "." + digits(below(7));
    return text;
  }
  // Up to 25 digits with the point anywhere: beyond 15 the exact path ends.
  std::string many_digits() {
    std::string text = digits(below(26));
    const auto point = static_cast<std::size_t>(below(static_cast<int>(text.size()) + 1));
    if (below(4) != 0) text.insert(point, ".");
    if (text.empty() || text == ".") text += digits(1);
    return sign() + text;
  }
  std::string with_exponent() {
    static const int edges[] = {-400, -330, -325, -324, -323, -309, -308, -307, -22, -1,
                                0,    1,    15,   16,   22,   23,   307,  308,  309,  400};
    int exponent = below(2) == 0 ? edges[below(20)] + below(5) - 2 : below(700) - 350;
    std::string text = many_digits() + exponent_letter();
    if (exponent < 0 || below(3) == 0) text += exponent < 0 ? "-" : "+";
    text += std::to_string(std::abs(exponent));
    if (below(50) == 0) text += digits(12);  // far beyond the range of a double
    return text;
  }
  // The shortest text of a random double that reads back to it.
  std::string shortest_form() {
    const double value = random_double();
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    std::string shown = text;
    const std::size_t e = shown.find('e');
    if (e != std::string::npos) shown[e] = exponent_letter();
    return shown;
  }
  // The exact decimal expansion of the point halfway between two neighbouring doubles,
  // or a hair above or below it: only every digit decides the rounding.
  std::string halfway() {
    const double low = std::fabs(random_double());
    const double high = std::nextafter(low, std::numeric_limits<double>::infinity());
    if (!std::isfinite(high)) return "1";
    const long double middle = (static_cast<long double>(low) + high) / 2;
    std::vector<char> text(900);
    std::snprintf(text.data(), text.size(), "%.800Le", middle);
    std::string shown = text.data();
    const std::size_t e = shown.find('e');
    std::string mantissa = shown.substr(0, e);
    mantissa.erase(mantissa.find_last_not_of('0') + 1);  // exact: trailing zeros only
    if (mantissa.back() == '.') mantissa.pop_back();
    const int nudge = below(3);
    if (nudge == 1) mantissa += "0000000000000000000001";
    if (nudge == 2 && mantissa.back() > '0') --mantissa.back();
    return mantissa + exponent_letter() + shown.substr(e + 1);
  }
  std::string edge_case() {
    static const char* const cases[] = {
        "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
        "179769313486231580793728971405301e276", "2.2250738585072014e-308",
        "2.2250738585072011e-308", "4.9406564584124654e-324", "2.4703282292062327e-324",
        "2.4703282292062328e-324", "2.4703282292062328d-324", "1e-400", "-1e-400", "0",
        "-0", "+0.", ".0", "0e999999", "0.000000000000000000000000000001e30",
        "000000000000000000000000000000000001", "9007199254740993", "9007199254740992.5",
        "123456789012345678901234567890", "1q22", "1Q23", "8.0713", "-62.2", "1e99999999999"};
    return cases[below(static_cast<int>(std::size(cases)))];
  }
  std::string repeat() {
    static const char* const values[] = {"", "1.5", "-0.25", "2d3", "x", "1.2.3", "*4", "1e999"};
    static const char* const counts[] = {"1", "2", "3", "7", "00", "0", "", "+2", "a", "1e"};
    return std::string(counts[below(10)]) + "*" + values[below(8)];
  }
  // Words of number characters and a few that cannot stand in a number.
  std::string malformed() {
    static const char alphabet[] = "0123456789+-.eEdDqQ*aZI\x1a\x01\r";
    std::string text;
    const int length = 1 + below(8);
    for (int i = 0; i < length; ++i) text += alphabet[below(sizeof alphabet - 1)];
    return text;
  }
  double random_double() {
    std::uint64_t bits = random_();
    if (below(4) == 0) bits &= 0x800FFFFFFFFFFFFF;  // subnormal
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return std::isfinite(value) ? value : 1.5;
  }

  std::mt19937_64 random_;
};

// Records of the items, five to a line as in a table, with every separator, null
// values, slashes, blank lines and CR LF endings in between.
std::string records_of(ItemMaker& maker, std::size_t items, std::size_t& made) {
  static const char* const separators[] = {" ", "   ", "\t", ",", " , ", ",,", " \t "};
  std::string text;
  while (made < items) {
    const int on_line = 1 + maker.below(7);
    for (int i = 0; i < on_line; ++i) {
      if (i > 0 || maker.below(4) == 0) text += separators[maker.below(7)];
      text += maker.next();
      ++made;
    }
    const int end = maker.below(40);
    if (end == 0) text += " / skipped";
    if (end == 1) text += "\n";  // a blank line
    text += end == 2 ? "\r\n" : "\n";
  }
  return text;
}

std::string describe(const ReadOutcome& outcome) {
  return std::to_string(outcome.diagnostic) + " at " + std::to_string(outcome.line) + ":" +
         std::to_string(outcome.column) + " '" + outcome.text + (outcome.text_cut ? "'..." : "'");
}

ReadOutcome channel_read(textio::InputChannel& channel, std::span<double> targets) {
  try {
    textio::read_free_form(channel, targets);
  } catch (const textio::IoFailure& failure) {
    if (!failure.location()) return {failure.number(), 0, 0, "(no location)", false};
    const textio::InputLocation& at = *failure.location();
    return {failure.number(), at.line, at.column, at.text, at.text_cut};
  }
  return {};
}

// Reads `text` to its end both ways, as the table is read (five targets, the end-of-file
// test before each read) or as the console is (four targets until the input ends), and
// compares every read. Returns the reads compared.
int compare_reads(const std::string& text, bool console, std::size_t read_size) {
  test_support::TemporaryDirectory dir;
  const auto path = (dir / "input.txt").string();
  test_support::write_file(path, text);
  const textio::FileDescriptor console_file(::open(path.c_str(), O_RDONLY));
  textio::InputChannel channel =
      console ? textio::InputChannel::console(console_file.get(), "/dev/stdin", read_size)
              : textio::InputChannel::open_file(1, path, read_size);
  PlainReader plain(text, console);
  const std::size_t count = console ? 4 : 5;
  int reads = 0;
  for (;;) {
    if (!console) {
      const bool at_end = plain.at_end_of_file();
      EXPECT_EQ(channel.at_end_of_file(), at_end) << "before read " << reads;
      if (at_end) break;
    }
    std::vector<double> expected(count, -999.0), got(count, -999.0);
    const ReadOutcome plain_outcome = plain.read(expected);
    const ReadOutcome channel_outcome = channel_read(channel, got);
    ++reads;
    EXPECT_EQ(describe(channel_outcome), describe(plain_outcome)) << "read " << reads;
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(got[i]), std::bit_cast<std::uint64_t>(expected[i]))
          << "read " << reads << " target " << i << ": " << got[i] << " against " << expected[i];
    }
    if (::testing::Test::HasFailure()) return reads;  // one report, not thousands
    if (console && plain_outcome.diagnostic == 24) break;
  }
  return reads;
}

TEST(ReadingAgainstPlain, TwoMillionItemsReadAlike) {
  ItemMaker maker(20240611);
  constexpr std::size_t total = 2'000'000;
  constexpr std::size_t per_file = 100'000;
  std::size_t made = 0;
  int reads = 0;
  while (made < total && !HasFailure()) {
    reads += compare_reads(records_of(maker, made + per_file, made), false,
                           textio::default_read_size);
  }
  EXPECT_GE(made, total);
  EXPECT_GT(reads, 300'000);
}

TEST(ReadingAgainstPlain, EveryItemConvertsAlike) {
  ItemMaker maker(7);
  for (int i = 0; i < 2'000'000; ++i) {
    const std::string item = maker.next();
    const textio::ConvertedValue converted = textio::convert_real(item);
    const plain_reading::Conversion expected = plain_reading::convert_item(item);
    const int diagnostic = converted.ok ? 0 : converted.syntax_error ? 59 : 64;
    ASSERT_EQ(diagnostic, expected.diagnostic) << item;
    if (converted.ok) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(converted.value),
                std::bit_cast<std::uint64_t>(expected.value))
          << item;
    }
  }
}

// Small reads put every item, line end and run of blanks across the edge of the
// buffered bytes; the console adds its end-of-input line.
TEST(ReadingAgainstPlain, SmallReadsAndTheConsoleReadAlike) {
  ItemMaker maker(99);
  for (const std::size_t read_size : {1u, 2u, 3u, 7u, 64u}) {
    for (const bool console : {false, true}) {
      SCOPED_TRACE(std::to_string(read_size) + (console ? " console" : " table"));
      std::size_t made = 0;
      std::string text = records_of(maker, 20'000, made);
      if (console) text.insert(text.find('\n', text.size() / 2) + 1, "\x1a\n");
      compare_reads(text, console, read_size);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
