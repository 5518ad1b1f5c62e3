// The fast field rendering held against the plain one (std::to_chars) on two million
// values for each field of the program's records, and both against a third rendering
// from the exact decimal expansion on values chosen to break them: exact ties, the
// doubles next to rounding boundaries, powers of ten and powers of two, subnormals,
// the largest values, zeros, NaN, infinities and values too wide for their field.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "reference_rendering.h"
#include "textio/field_rendering.h"

namespace {

struct Field {
  char kind;  // F, E or I
  int width;
  int digits;
};

std::string name(const Field& field) {
  std::string text = field.kind + std::to_string(field.width);
  if (field.kind != 'I') text += "." + std::to_string(field.digits);
  return text;
}

// Every field kind and width of the program's records.
constexpr std::array<Field, 9> program_fields{{{'F', 9, 2},
                                               {'F', 12, 3},
                                               {'F', 10, 2},
                                               {'F', 10, 4},
                                               {'F', 9, 3},
                                               {'F', 6, 3},
                                               {'E', 15, 4},
                                               {'I', 6, 0},
                                               {'I', 7, 0}}};

// Fields on both sides of the limits of the fast rendering (32 columns, 9 digits), and
// fields just wide enough, or not, for the zero before the point.
constexpr std::array<Field, 14> edge_fields{{{'F', 4, 0},
                                             {'F', 1, 0},
                                             {'F', 5, 3},
                                             {'E', 10, 4},
                                             {'F', 32, 9},
                                             {'F', 33, 9},
                                             {'F', 20, 10},
                                             {'E', 32, 9},
                                             {'E', 33, 4},
                                             {'E', 10, 1},
                                             {'E', 9, 4},
                                             {'E', 40, 12},
                                             {'I', 1, 0},
                                             {'I', 33, 0}}};

struct Rendered {
  std::string text;
  bool fits;
  bool operator==(const Rendered&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rendered& r) {
  return os << '"' << r.text << '"' << (r.fits ? "" : " (does not fit)");
}

// Over the field's own columns, with a guard column on each side.
template <class Render>
Rendered over_columns(int width, Render render) {
  std::string columns = "|" + std::string(static_cast<std::size_t>(width), '?') + "|";
  const bool fits = render(columns.data() + 1);
  EXPECT_EQ(columns.front(), '|');
  EXPECT_EQ(columns.back(), '|');
  return {columns.substr(1, static_cast<std::size_t>(width)), fits};
}

Rendered fast_integer(int width, std::int64_t n) {
  return over_columns(width, [&](char* field) { return textio::render_integer(field, n, width); });
}

Rendered plain_integer(int width, std::int64_t n) {
  return over_columns(width,
                      [&](char* field) { return textio::plain::render_integer(field, n, width); });
}

Rendered fast(const Field& f, double x) {
  if (f.kind == 'I') return fast_integer(f.width, static_cast<std::int64_t>(x));
  return over_columns(f.width, [&](char* field) {
    return f.kind == 'F' ? textio::render_fixed(field, x, f.width, f.digits)
                         : textio::render_exponent(field, x, f.width, f.digits);
  });
}

Rendered plain(const Field& f, double x) {
  if (f.kind == 'I') return plain_integer(f.width, static_cast<std::int64_t>(x));
  return over_columns(f.width, [&](char* field) {
    return f.kind == 'F' ? textio::plain::render_fixed(field, x, f.width, f.digits)
                         : textio::plain::render_exponent(field, x, f.width, f.digits);
  });
}

Rendered exact(const Field& f, double x) {
  std::string text;
  switch (f.kind) {
    case 'F':
      text = fuzzing::reference_fixed(x, f.width, f.digits);
      break;
    case 'E':
      text = fuzzing::reference_exponent(x, f.width, f.digits);
      break;
    default:
      text = fuzzing::reference_integer(static_cast<std::int64_t>(x), f.width);
      break;
  }
  return {text, text.find_first_not_of('*') != std::string::npos};
}

// The double in a form that reads back exactly.
std::string hex(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

// ---- Two million values a field, fast against plain

// Random doubles of several kinds: any bit pattern, the field's range, magnitudes
// spread over 27 decades, and the doubles around the field's rounding boundaries.
class ValueSource {
 public:
  explicit ValueSource(const Field& field) : field_(field) {}

  double next() {
    switch (generator_() % 4) {
      case 0:
        return std::bit_cast<double>(generator_());
      case 1:
        return uniform(-range(), range());
      case 2:
        return sign() * std::pow(10.0, uniform(-15.0, 12.0));
      default:
        return near_boundary();
    }
  }

 private:
  // Values up to ten times what fits, so that the overflow to asterisks shows.
  double range() const {
    return std::pow(10.0, field_.kind == 'F' ? field_.width - field_.digits : 6);
  }
  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(generator_);
  }
  double sign() { return generator_() % 2 == 0 ? 1.0 : -1.0; }

  // Within three ulps of a value halfway between two renderings: n + 1/2 units of
  // the last digit (Fw.d), or m + 1/2 units of the last significant digit (Ew.d),
  // 9.99..95 among them.
  double near_boundary() {
    double boundary = 0.0;
    if (field_.kind == 'F') {
      const auto n = static_cast<double>(generator_() % 10'000'000);
      boundary = (n + 0.5) / std::pow(10.0, field_.digits);
    } else {
      const double lowest = std::pow(10.0, field_.digits - 1);
      const double m = generator_() % 8 == 0 ? 10.0 * lowest - 1.0
                                             : lowest + static_cast<double>(generator_() % 9000);
      const auto exponent = static_cast<int>(generator_() % 41) - 20;
      boundary = (m + 0.5) * std::pow(10.0, exponent - field_.digits);
    }
    double x = sign() * boundary;
    const auto steps = static_cast<int>(generator_() % 7) - 3;
    for (int i = 0; i < std::abs(steps); ++i)
      x = std::nextafter(x, steps < 0 ? -HUGE_VAL : HUGE_VAL);
    return x;
  }

  Field field_;
  std::mt19937_64 generator_{20240917};
};

// Integers: the 32-bit values the program passes, any 64-bit value, and the values
// around the field's limits.
class IntegerSource {
 public:
  std::int64_t next() {
    switch (generator_() % 3) {
      case 0:
        return static_cast<std::int32_t>(generator_());
      case 1:
        return static_cast<std::int64_t>(generator_());
      default:
        return static_cast<std::int64_t>(generator_() % 20'000'001) - 10'000'000;
    }
  }

 private:
  std::mt19937_64 generator_{20240917};
};

// Two million values for each field of the program, fewer for the others.
struct Sample {
  Field field;
  int count;
};

void PrintTo(const Sample& sample, std::ostream* os) {
  *os << name(sample.field) << ", " << sample.count << " values";
}

std::vector<Sample> samples(const auto& fields, int count) {
  std::vector<Sample> list;
  for (const Field& field : fields) list.push_back({field, count});
  return list;
}

class RandomValues : public testing::TestWithParam<Sample> {};

TEST_P(RandomValues, FastRenderingGivesThePlainBytes) {
  const Field& field = GetParam().field;
  ValueSource values(field);
  IntegerSource integers;
  int differences = 0;
  for (int i = 0; i < GetParam().count && differences < 5; ++i) {
    Rendered quick, reference;
    std::string value;
    if (field.kind == 'I') {
      const std::int64_t n = integers.next();
      quick = fast_integer(field.width, n);
      reference = plain_integer(field.width, n);
      value = std::to_string(n);
    } else {
      const double x = values.next();
      quick = fast(field, x);
      reference = plain(field, x);
      value = hex(x);
    }
    if (quick != reference) {
      ++differences;
      ADD_FAILURE() << name(field) << " of " << value << ": fast " << quick << ", plain "
                    << reference;
    }
  }
}

std::string test_name(const testing::TestParamInfo<Sample>& info) {
  std::string text = name(info.param.field);
  for (char& c : text) {
    if (c == '.') c = '_';
  }
  return text;
}

INSTANTIATE_TEST_SUITE_P(Records, RandomValues,
                         testing::ValuesIn(samples(program_fields, 2'000'000)), test_name);
INSTANTIATE_TEST_SUITE_P(Limits, RandomValues, testing::ValuesIn(samples(edge_fields, 200'000)),
                         test_name);

// ---- Values chosen to break a renderer, against the exact expansion too

void add_with_neighbours(std::vector<double>& values, double x, int steps) {
  values.push_back(x);
  double below = x, above = x;
  for (int i = 0; i < steps; ++i) {
    below = std::nextafter(below, -HUGE_VAL);
    above = std::nextafter(above, HUGE_VAL);
    values.push_back(below);
    values.push_back(above);
  }
}

std::vector<double> adversarial_values() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values{0.0,
                             -0.0,
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(),
                             inf,
                             -inf,
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             std::nextafter(std::numeric_limits<double>::min(), 0.0),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             0x1p52,
                             0x1p52 - 0.5,
                             0x1p53,
                             0x1p63,
                             0x1p64};
  // Exact ties: odd multiples of 2^-t lie halfway between two renderings with t - 1
  // decimals, and with as many significant digits, among others 0.125, 2.5, 0.15625.
  for (int t = 1; t <= 12; ++t) {
    for (int j = 0; j < 200; ++j) add_with_neighbours(values, std::ldexp(2 * j + 1, -t), 1);
    add_with_neighbours(values, std::ldexp(2 * 123'456'789 + 1, -t), 1);
    add_with_neighbours(values, std::ldexp(2 * 4'503'599'627'370 + 1, -t), 1);
  }
  // Integers halfway in Ew.d: 12345 and 99995 in four digits, 2^52 + 1 and more.
  for (const double tie : {12345.0, 99995.0, 999995.0, 1234565.0, 4503599627370497.0}) {
    add_with_neighbours(values, tie, 1);
    add_with_neighbours(values, -tie, 1);
  }
  // Powers of ten, where the exponent changes, and 0.99995 x 10^k, where the rounding
  // carries into it; their decimal forms are read correctly rounded.
  for (int k = -40; k <= 40; ++k) {
    for (const char* mantissa : {"1", "9.9995", "9.99995", "9.5", "9.9999999995", "5"}) {
      const std::string text = std::string(mantissa) + "e" + std::to_string(k);
      add_with_neighbours(values, std::strtod(text.c_str(), nullptr), 2);
    }
  }
  // The largest values of the fields of the summaries, and the next ones.
  for (const char* text : {"99999.999", "99999.9995", "-9999.999", "-9999.9995", "999999.995",
                           "-99999.995", "9.9995", "-0.005", "-0.0005", "0.0005", "-1.005"}) {
    add_with_neighbours(values, std::strtod(text, nullptr), 3);
  }
  return values;
}

// Every field against the plain and the exact rendering on each adversarial value.
TEST(FieldRenderingAdversarial, AllThreeRenderingsAgree) {
  const std::vector<double> values = adversarial_values();
  std::vector<Field> fields(program_fields.begin(), program_fields.end());
  fields.insert(fields.end(), edge_fields.begin(), edge_fields.end());
  for (const Field& field : fields) {
    for (const double x : values) {
      if (field.kind == 'I' && !(std::fabs(x) < 0x1p63)) continue;
      const Rendered expected = exact(field, x);
      EXPECT_EQ(plain(field, x), expected) << name(field) << " of " << hex(x);
      EXPECT_EQ(fast(field, x), expected) << name(field) << " of " << hex(x);
    }
  }
}

// The exponent of Ew.d comes from the binary exponent: every binade's first and last
// doubles, and every power of ten with its neighbours, from the subnormals to the
// largest values.
TEST(FieldRenderingAdversarial, EveryBinadeAndDecadeAgreesWithThePlainRendering) {
  std::vector<double> values;
  for (int k = -1074; k <= 1023; ++k) add_with_neighbours(values, std::ldexp(1.0, k), 1);
  for (int k = -323; k <= 308; ++k) {
    add_with_neighbours(values, std::strtod(("1e" + std::to_string(k)).c_str(), nullptr), 2);
  }
  for (const Field& field : {Field{'E', 15, 4}, Field{'E', 32, 9}, Field{'E', 10, 1},
                             Field{'F', 10, 2}, Field{'F', 32, 9}}) {
    for (const double x : values) {
      EXPECT_EQ(fast(field, x), plain(field, x)) << name(field) << " of " << hex(x);
    }
  }
}

}  // namespace
