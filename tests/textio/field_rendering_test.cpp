// Rendering of single fixed-width fields: Fw.d, Ew.d and Iw, their rounding, the
// optional leading zero, exponents of three digits, values that are not finite and
// values too wide for their field.

#include "textio/field_rendering.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <limits>
#include <ostream>
#include <string>

namespace {

enum class Kind { F, E, I };

struct FieldCase {
  Kind kind;
  int width;
  int digits;  // unused for Iw
  double value;
  const char* text;
  bool fits;
};

std::ostream& operator<<(std::ostream& os, const FieldCase& c) {
  const char* kind = c.kind == Kind::F ? "F" : c.kind == Kind::E ? "E" : "I";
  os << kind << c.width;
  if (c.kind != Kind::I) os << '.' << c.digits;
  return os << " of " << std::setprecision(10) << c.value;
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double largest = std::numeric_limits<double>::max();
constexpr double smallest_normal = std::numeric_limits<double>::min();
constexpr double smallest_subnormal = std::numeric_limits<double>::denorm_min();

class FieldRendering : public testing::TestWithParam<FieldCase> {};

// Renders the case both ways: appended to a record, and over the field's own columns.
template <typename Out>
bool render(const FieldCase& c, Out out) {
  switch (c.kind) {
    case Kind::F: return textio::render_fixed(out, c.value, c.width, c.digits);
    case Kind::E: return textio::render_exponent(out, c.value, c.width, c.digits);
    case Kind::I: return textio::render_integer(out, static_cast<std::int64_t>(c.value), c.width);
  }
  return false;
}

// The plain rendering, which the fast one is held against.
bool render_plain(const FieldCase& c, char* field) {
  switch (c.kind) {
    case Kind::F: return textio::plain::render_fixed(field, c.value, c.width, c.digits);
    case Kind::E: return textio::plain::render_exponent(field, c.value, c.width, c.digits);
    case Kind::I:
      return textio::plain::render_integer(field, static_cast<std::int64_t>(c.value), c.width);
  }
  return false;
}

TEST_P(FieldRendering, RendersTheExpectedText) {
  const FieldCase& c = GetParam();
  std::string record = "|";
  EXPECT_EQ(render<std::string&>(c, record), c.fits);
  EXPECT_EQ(record, std::string("|") + c.text);

  const std::string blank = "|" + std::string(static_cast<std::size_t>(c.width), '?') + "|";
  std::string columns = blank;
  EXPECT_EQ(render<char*>(c, columns.data() + 1), c.fits);
  EXPECT_EQ(columns, std::string("|") + c.text + "|");

  columns = blank;
  EXPECT_EQ(render_plain(c, columns.data() + 1), c.fits);
  EXPECT_EQ(columns, std::string("|") + c.text + "|") << "plain rendering";
}

INSTANTIATE_TEST_SUITE_P(Fixed, FieldRendering, testing::Values(
    FieldCase{Kind::F, 9, 2, 3.14159, "     3.14", true},
    FieldCase{Kind::F, 9, 2, 0.05, "     0.05", true},
    // The double nearest to -1.005 is -1.00499999...
    FieldCase{Kind::F, 9, 2, -1.005, "    -1.00", true},
    FieldCase{Kind::F, 12, 3, -12.3456, "     -12.346", true},
    FieldCase{Kind::F, 9, 2, 7.6, "     7.60", true},
    FieldCase{Kind::F, 6, 3, -500.0, "******", false},
    // F9.3, the field of the summaries: -9999.999 to 99999.999 after rounding.
    FieldCase{Kind::F, 9, 3, -9999.999, "-9999.999", true},
    FieldCase{Kind::F, 9, 3, 99999.999, "99999.999", true},
    FieldCase{Kind::F, 9, 3, 99999.9996, "*********", false},
    FieldCase{Kind::F, 9, 3, -9999.9996, "*********", false},
    FieldCase{Kind::F, 9, 3, 1.0e300, "*********", false},
    // Zero has no sign, negative zero included; a negative value rounding to zero keeps it.
    FieldCase{Kind::F, 9, 2, 0.0, "     0.00", true},
    FieldCase{Kind::F, 9, 2, -0.0, "     0.00", true},
    FieldCase{Kind::F, 9, 2, -0.001, "    -0.00", true},
    // The zero before the point stands only where the field has a column to spare.
    FieldCase{Kind::F, 5, 3, 0.5, "0.500", true},
    FieldCase{Kind::F, 4, 3, 0.5, ".500", true},
    FieldCase{Kind::F, 5, 3, -0.5, "-.500", true},
    FieldCase{Kind::F, 4, 3, -0.5, "****", false},
    // Exact ties round half to even; 2.675 lies below its tie.
    FieldCase{Kind::F, 5, 2, 0.125, " 0.12", true},
    FieldCase{Kind::F, 5, 2, 0.375, " 0.38", true},
    FieldCase{Kind::F, 5, 2, 2.675, " 2.67", true},
    FieldCase{Kind::F, 4, 0, 2.5, "  2.", true},
    FieldCase{Kind::F, 4, 0, 3.5, "  4.", true},
    FieldCase{Kind::F, 9, 2, smallest_subnormal, "     0.00", true},
    FieldCase{Kind::F, 9, 2, -smallest_subnormal, "    -0.00", true},
    // 0.015 x 100 and 0.025 x 100 are 1.5 and 2.5 in double arithmetic, but the
    // doubles nearest to 0.015 and 0.025 lie below and above their ties.
    FieldCase{Kind::F, 5, 2, 0.015, " 0.01", true},
    FieldCase{Kind::F, 5, 2, 0.025, " 0.03", true},
    // Beyond 2^52 and beyond 32 columns or 9 decimals.
    FieldCase{Kind::F, 20, 1, 0x1p50 + 0.25, "  1125899906842624.2", true},
    FieldCase{Kind::F, 20, 0, 0x1p52 + 1.0, "   4503599627370497.", true},
    FieldCase{Kind::F, 33, 10, -0.5, "                    -0.5000000000", true},
    FieldCase{Kind::F, 12, 9, 0.1, " 0.100000000", true},
    FieldCase{Kind::F, 12, 10, 0.1, "0.1000000000", true}));

INSTANTIATE_TEST_SUITE_P(Exponent, FieldRendering, testing::Values(
    FieldCase{Kind::E, 15, 4, 12345.678, "     0.1235E+05", true},
    FieldCase{Kind::E, 15, 4, 0.0, "     0.0000E+00", true},
    FieldCase{Kind::E, 15, 4, -0.0, "     0.0000E+00", true},
    FieldCase{Kind::E, 15, 4, -0.0025, "    -0.2500E-02", true},
    FieldCase{Kind::E, 15, 4, 0.5, "     0.5000E+00", true},
    FieldCase{Kind::E, 15, 4, 1.0, "     0.1000E+01", true},
    // Rounding that carries to 1.0 moves the exponent.
    FieldCase{Kind::E, 15, 4, 9.99996e5, "     0.1000E+07", true},
    FieldCase{Kind::E, 15, 4, 999995.0, "     0.1000E+07", true},
    FieldCase{Kind::E, 15, 4, 999949.0, "     0.9999E+06", true},
    // Exponents beyond 99 take the letter's column.
    FieldCase{Kind::E, 15, 4, 1.0e98, "     0.1000E+99", true},
    FieldCase{Kind::E, 15, 4, 1.0e99, "     0.1000+100", true},
    FieldCase{Kind::E, 15, 4, 1.0e-99, "     0.1000E-98", true},
    FieldCase{Kind::E, 15, 4, 1.0e-101, "     0.1000-100", true},
    FieldCase{Kind::E, 15, 4, 1.0e-120, "     0.1000-119", true},
    FieldCase{Kind::E, 15, 4, -1.0e120, "    -0.1000+121", true},
    FieldCase{Kind::E, 15, 4, largest, "     0.1798+309", true},
    FieldCase{Kind::E, 15, 4, smallest_normal, "     0.2225-307", true},
    FieldCase{Kind::E, 15, 4, smallest_subnormal, "     0.4941-323", true},
    FieldCase{Kind::E, 10, 4, 12345.678, "0.1235E+05", true},
    FieldCase{Kind::E, 9, 4, 12345.678, ".1235E+05", true},
    FieldCase{Kind::E, 10, 4, -0.0025, "-.2500E-02", true},
    FieldCase{Kind::E, 9, 4, -0.0025, "*********", false},
    FieldCase{Kind::E, 10, 2, 0.125, "  0.12E+00", true},
    FieldCase{Kind::E, 10, 2, 0.375, "  0.38E+00", true}));

INSTANTIATE_TEST_SUITE_P(NotFinite, FieldRendering, testing::Values(
    FieldCase{Kind::F, 9, 2, nan, "      NaN", true},
    FieldCase{Kind::F, 9, 2, -nan, "      NaN", true},
    FieldCase{Kind::E, 15, 4, nan, "            NaN", true},
    FieldCase{Kind::F, 2, 1, nan, "**", false},
    FieldCase{Kind::F, 9, 2, inf, " Infinity", true},
    FieldCase{Kind::F, 9, 2, -inf, "-Infinity", true},
    FieldCase{Kind::E, 15, 4, -inf, "      -Infinity", true},
    FieldCase{Kind::F, 8, 2, inf, "Infinity", true},
    FieldCase{Kind::F, 8, 2, -inf, "    -Inf", true},
    FieldCase{Kind::F, 3, 1, inf, "Inf", true},
    FieldCase{Kind::F, 3, 1, -inf, "***", false}));

INSTANTIATE_TEST_SUITE_P(Integer, FieldRendering, testing::Values(
    FieldCase{Kind::I, 6, 0, 0, "     0", true},
    FieldCase{Kind::I, 6, 0, 150, "   150", true},
    FieldCase{Kind::I, 6, 0, -42, "   -42", true},
    FieldCase{Kind::I, 1, 0, 0, "0", true},
    FieldCase{Kind::I, 3, 0, 999, "999", true},
    FieldCase{Kind::I, 3, 0, 1000, "***", false},
    FieldCase{Kind::I, 3, 0, -100, "***", false},
    FieldCase{Kind::I, 11, 0, -2147483648.0, "-2147483648", true}));

}  // namespace
