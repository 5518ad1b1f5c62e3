/*
 * Checks the text-field parsers. parse_scaled_decimal is run over a table of inputs with their
 * expected scaled whole numbers, and over malformed inputs where the thrown FieldError must point
 * at a given character offset. parse_integer is tested the same way, and split_lines is tested on
 * LF and CRLF endings, a last line without an ending, and empty text.
 */
#include "nuclide_table/text_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "nuclide_table/input_error.h"

namespace {

using nuclide_table::FieldError;
using nuclide_table::parse_integer;
using nuclide_table::parse_scaled_decimal;

// One case: the text, the power of ten to multiply by, and the expected whole number.
struct DecimalCase {
  const char* text;
  int exponent;
  long long expected;
};

// Rounding happens on the decimal digits, halves away from zero.
constexpr DecimalCase decimals[] = {
    {"-4737.00217", 1, -47370},  // keV to 1e-4 MeV
    {"47307.732", 1, 473077},
    {"  8071.31806    ", 1, 80713},
    {"28667.", 1, 286670},
    {"0.236", 4, 2360},
    {"-0.01", 4, -100},
    {"+12", 4, 120000},
    {"0000123.4500", 2, 12345},
    {".5", 0, 1},
    {"-.5", 0, -1},
    {"0.49999", 0, 0},
    {"1.00005", 4, 10001},
    {"1.000049999", 4, 10000},
    {"-2.00005", 4, -20001},
    {"0.00000001", 4, 0},
    {"-0.00004", 4, 0},
    {"0.00005", 4, 1},
    {"999999999999999999", 0, 999999999999999999},
};

// Traced example: "1.00005" with exponent 4 scales to 10000.5, and the half rounds away from zero
// to 10001; "-2.00005" likewise becomes -20001, while "1.000049999" stays 10000.
TEST(ScaledDecimal, RoundsTheDecimalDigits) {
  for (const DecimalCase& c : decimals) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" exponent " + std::to_string(c.exponent));
    EXPECT_EQ(parse_scaled_decimal(c.text, c.exponent), c.expected);
  }
}

struct BadCase {
  const char* text;
  std::size_t offset;  // of the character the error points at
};

// The offset is 0-based into the text. "1.2.3" points at the second point (3), "--1" at the second
// sign (1), and "1e5" at the 'e'; an empty, all-blank or overlong input points at 0.
constexpr BadCase bad_decimals[] = {
    {"", 0},
    {"   ", 0},
    {"1.2.3", 3},
    {"12a", 2},
    {" -", 1},
    {".", 0},
    {"1e5", 1},
    {"4 2", 1},
    {"1,5", 1},
    {"--1", 1},
    {"1234567890123456789", 0},  // 19 digits
};

TEST(ScaledDecimal, RefusesWhatIsNotAPlainDecimalNumber) {
  for (const BadCase& c : bad_decimals) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    try {
      parse_scaled_decimal(c.text, 4);
      ADD_FAILURE() << "accepted";
    } catch (const FieldError& e) {
      EXPECT_EQ(e.offset, c.offset) << e.message;
    }
  }
  // Digits that fit, but not once scaled.
  EXPECT_THROW(parse_scaled_decimal("999999999999999999", 4), FieldError);
}

TEST(Integer, ReadsAWholeNumberAndPointsAtWhatIsNot) {
  EXPECT_EQ(parse_integer("   42"), 42);
  EXPECT_EQ(parse_integer("-3 "), -3);
  EXPECT_EQ(parse_integer("+7"), 7);
  // Offsets: the blank inside "4 2" is 1, the 'x' after two blanks is 2, and the point in "1.0" is
  // 1; a lone "-" and an out-of-range value point at 0.
  for (const BadCase& c : {BadCase{"", 0}, BadCase{"4 2", 1}, BadCase{"  x", 2}, BadCase{"-", 0},
                           BadCase{"1.0", 1}, BadCase{"99999999999", 0}}) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    try {
      parse_integer(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const FieldError& e) {
      EXPECT_EQ(e.offset, c.offset) << e.message;
    }
  }
}

TEST(SplitLines, TakesLfAndCrLfLineEndsAndALastLineWithout) {
  using Lines = std::vector<std::string_view>;
  // A CR is dropped only as part of a CRLF ending, and a final line ending does not start another
  // line, so "\n\n" gives two empty lines and "" gives none.
  EXPECT_EQ(nuclide_table::split_lines("a\nb\r\nc"), (Lines{"a", "b", "c"}));
  EXPECT_EQ(nuclide_table::split_lines("a\n"), (Lines{"a"}));
  EXPECT_EQ(nuclide_table::split_lines("\n\n"), (Lines{"", ""}));
  EXPECT_EQ(nuclide_table::split_lines(""), Lines{});
}

}  // namespace
