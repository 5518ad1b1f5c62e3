#include "textio/field_rendering.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace textio {
namespace {

// ---- Common to both renderings

// The exponent part of Ew.d for every exponent of a double (0.4941-323 to 0.1798+309):
// E, the sign and two digits up to 99; beyond, the sign and three digits in the same
// four columns.
constexpr int lowest_exponent = -323;
constexpr int highest_exponent = 309;
constexpr auto exponent_parts = [] {
  std::array<std::array<char, 4>, highest_exponent - lowest_exponent + 1> parts{};
  for (int exponent = lowest_exponent; exponent <= highest_exponent; ++exponent) {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const char sign = exponent < 0 ? '-' : '+';
    const auto digit = [magnitude](int power) {
      return static_cast<char>('0' + magnitude / power % 10);
    };
    parts[static_cast<std::size_t>(exponent - lowest_exponent)] =
        magnitude <= 99 ? std::array<char, 4>{'E', sign, digit(10), digit(1)}
                        : std::array<char, 4>{sign, digit(100), digit(10), digit(1)};
  }
  return parts;
}();

std::array<char, 4> exponent_part(int exponent) {
  return exponent_parts[static_cast<std::size_t>(exponent - lowest_exponent)];
}

// ---- The fast rendering: integer arithmetic on the binary value, and a function for
// each number of digits, so that the digits come from divisions by constants.

// 10^19 is the largest power of ten below 2^64; the powers up to it are exact doubles.
constexpr int max_scale = 19;
constexpr std::array<std::uint64_t, max_scale + 1> powers_of_ten = [] {
  std::array<std::uint64_t, max_scale + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();
constexpr std::array<double, max_scale + 1> exact_powers_of_ten = [] {
  std::array<double, max_scale + 1> powers{};
  for (std::size_t i = 0; i < powers.size(); ++i) powers[i] = static_cast<double>(powers_of_ten[i]);
  return powers;
}();

// magnitude x 10^scale rounded to an integer, to nearest with ties to even, from the
// exact binary value. Needs magnitude below 2^52, the result below 2^64 and
// 0 <= scale <= max_scale. Seldom needed: kept out of line.
[[gnu::noinline]] std::uint64_t rounded_scaled(double magnitude, int scale) {
  // The product needs 117 bits; gcc and clang both have this integer type, which the
  // standard does not name.
  __extension__ using Wide = unsigned __int128;
  // magnitude = significand x 2^-shift with shift >= 1.
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased_exponent = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t significand =
      biased_exponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int shift = 1075 - (biased_exponent == 0 ? 1 : biased_exponent);
  // Exact: below 2^53 x 2^64.
  const Wide product =
      static_cast<Wide>(significand) * powers_of_ten[static_cast<std::size_t>(scale)];
  // From 2^118 on, half the unit is above any product: it rounds to zero.
  if (shift >= 118) return 0;
  const Wide unit = static_cast<Wide>(1) << shift;
  const Wide half = unit >> 1;
  const Wide remainder = product & (unit - 1);
  Wide integer = product >> shift;
  if (remainder > half || (remainder == half && (integer & 1) != 0)) ++integer;
  return static_cast<std::uint64_t>(integer);
}

// The same, mostly decided by the product in double precision; none from 2^52 on
// (infinities and NaN included).
inline std::optional<std::uint64_t> scaled_to_integer(double magnitude, int scale) {
  const double product = magnitude * exact_powers_of_ten[static_cast<std::size_t>(scale)];
  if (!(product < 0x1p52)) return std::nullopt;
  // Below 2^52, n and n + 1/2 are doubles and the rounded product lies on the same side
  // of them as the exact one (rounding is monotonic). Only a product of exactly
  // n + 1/2 leaves the side open.
  const auto whole = static_cast<std::int64_t>(product);
  const double fraction = product - static_cast<double>(whole);
  if (fraction < 0.5) return static_cast<std::uint64_t>(whole);
  if (fraction > 0.5) return static_cast<std::uint64_t>(whole + 1);
  return rounded_scaled(magnitude, scale);
}

// floor(n log10 2), exact for |n| <= 2620.
constexpr int floor_log10_pow2(int n) {
  return (n * 315653) >> 20;
}

// The `digits` significant digits of |x| and the exponent e of 0.ddd x 10^e; none where
// the scale leaves 0 to max_scale: subnormals, infinities and NaN among them.
struct Significand {
  std::uint64_t digits;
  int exponent;
};

template <int digits>
std::optional<Significand> significand_of(double magnitude) {
  if (magnitude == 0.0) return Significand{0, 0};
  const auto biased_exponent = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52);
  // 2^(b-1) <= |x| < 2^b, b = biased_exponent - 1022, places the exponent at
  // floor((b-1) log10 2) + 1 or one above.
  for (int exponent = floor_log10_pow2(biased_exponent - 1023) + 1;; ++exponent) {
    const int scale = digits - exponent;
    if (scale < 0 || scale > max_scale) return std::nullopt;
    const auto scaled = scaled_to_integer(magnitude, scale);
    if (!scaled) return std::nullopt;
    // 10^digits: the exponent was one too low, or the rounding carried (0.99995 becomes
    // 0.1000 one power higher); the next power gives the digits in both cases.
    if (*scaled < powers_of_ten[digits]) return Significand{*scaled, exponent};
  }
}

constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Digits in 32-bit arithmetic where the value allows: its divisions by constants are
// the cheapest.
template <class Unsigned>
char* put_pair(char* end, Unsigned pair) {
  end -= 2;
  std::memcpy(end, &digit_pairs[2 * pair], 2);
  return end;
}

// n < 10^count as exactly `count` digits, written backward to end at `end`.
template <int count>
char* put_digits(char* end, std::uint32_t n) {
  static_assert(count <= 9);
  if constexpr (count >= 2) {
    return put_digits<count - 2>(put_pair(end, n % 100), n / 100);
  } else if constexpr (count == 1) {
    *--end = static_cast<char>('0' + n);
    return end;
  } else {
    return end;
  }
}

// Every digit of n, at least one, written backward to end at `end`.
template <class Unsigned>
char* put_all_digits(char* end, Unsigned n) {
  for (; n >= 100; n /= 100) end = put_pair(end, n % 100);
  if (n >= 10) return put_pair(end, n);
  *--end = static_cast<char>('0' + n);
  return end;
}

// Fields up to this width are assembled from their last column backward in a row of
// blanks and copied whole, in a few moves of fixed size.
constexpr int short_width = 32;

class ShortField {
 public:
  ShortField() { columns_.fill(' '); }
  char* end() { return columns_.data() + short_width; }
  int length(const char* text) { return static_cast<int>(end() - text); }

  // The last `width` columns into `field`, or asterisks when the text from `text` on
  // is wider.
  bool emit(char* field, int width, const char* text) {
    if (length(text) > width) {
      std::fill_n(field, width, '*');
      return false;
    }
    copy_short(field, end() - width, width);
    return true;
  }

 private:
  // Two overlapping moves cover any count from one size to twice it.
  template <int size>
  static void copy_ends(char* to, const char* from, int count) {
    std::memcpy(to, from, size);
    std::memcpy(to + count - size, from + count - size, size);
  }

  static void copy_short(char* to, const char* from, int count) {
    if (count >= 16) {
      copy_ends<16>(to, from, count);
    } else if (count >= 8) {
      copy_ends<8>(to, from, count);
    } else if (count >= 4) {
      copy_ends<4>(to, from, count);
    } else if (count >= 2) {
      copy_ends<2>(to, from, count);
    } else if (count == 1) {
      *to = *from;
    }
  }

  std::array<char, short_width> columns_;
};

// The point before `p`, a zero before it where the field has a column to spare, and
// the sign.
char* put_point_zero_sign(ShortField& text, char* p, bool negative, int width) {
  *--p = '.';
  if (text.length(p) + (negative ? 1 : 0) < width) *--p = '0';
  if (negative) *--p = '-';
  return p;
}

// Fw.d and Ew.d for d up to this; each text fits a short field.
constexpr int max_fast_digits = 9;

// Fw.d from |x| x 10^d rounded, in the narrowest arithmetic that holds it.
template <int digits, class Unsigned>
bool put_fixed(char* field, bool negative, int width, Unsigned scaled) {
  constexpr auto unit = static_cast<Unsigned>(powers_of_ten[digits]);
  const Unsigned integer = scaled / unit;
  ShortField text;
  char* p = put_digits<digits>(text.end(), static_cast<std::uint32_t>(scaled % unit));
  if (integer == 0) return text.emit(field, width, put_point_zero_sign(text, p, negative, width));
  *--p = '.';
  p = put_all_digits(p, integer);
  if (negative) *--p = '-';
  return text.emit(field, width, p);
}

template <int digits>
bool fixed_field(char* field, double x, int width) {
  const auto scaled = scaled_to_integer(std::fabs(x), digits);
  if (!scaled) return plain::render_fixed(field, x, width, digits);
  // A zero, negative zero included, has no sign; a negative value rounding to zero keeps it.
  const bool negative = x < 0;
  if (*scaled <= std::numeric_limits<std::uint32_t>::max()) {
    return put_fixed<digits>(field, negative, width, static_cast<std::uint32_t>(*scaled));
  }
  return put_fixed<digits>(field, negative, width, *scaled);
}

template <int digits>
bool exponent_field(char* field, double x, int width) {
  const auto significand = significand_of<digits>(std::fabs(x));
  if (!significand) return plain::render_exponent(field, x, width, digits);
  ShortField text;
  const std::array<char, 4> exponent = exponent_part(significand->exponent);
  char* p = text.end() - exponent.size();
  std::memcpy(p, exponent.data(), exponent.size());
  p = put_digits<digits>(p, static_cast<std::uint32_t>(significand->digits));
  return text.emit(field, width, put_point_zero_sign(text, p, x < 0, width));
}

using FieldRenderer = bool (*)(char* field, double x, int width);

// Fw.d indexed by d = 0..max_fast_digits, Ew.d by d - 1.
template <int... d>
constexpr std::array<FieldRenderer, sizeof...(d)> fixed_fields(std::integer_sequence<int, d...>) {
  return {&fixed_field<d>...};
}
template <int... d>
constexpr std::array<FieldRenderer, sizeof...(d)> exponent_fields(
    std::integer_sequence<int, d...>) {
  return {&exponent_field<d + 1>...};
}
constexpr auto fast_fixed = fixed_fields(std::make_integer_sequence<int, max_fast_digits + 1>());
constexpr auto fast_exponent = exponent_fields(std::make_integer_sequence<int, max_fast_digits>());

// ---- The plain rendering

// The text right-justified in the field, or asterisks when it is wider.
bool emit_right_justified(char* field, int width, bool negative, std::string_view body) {
  const auto columns = static_cast<std::size_t>(width);
  const std::size_t length = (negative ? 1 : 0) + body.size();
  if (length > columns) {
    std::fill_n(field, columns, '*');
    return false;
  }
  char* p = std::fill_n(field, columns - length, ' ');
  if (negative) *p++ = '-';
  std::copy(body.begin(), body.end(), p);
  return true;
}

// NaN, Infinity or, where Infinity does not fit, Inf.
bool emit_non_finite(char* field, double x, int width) {
  if (std::isnan(x)) return emit_right_justified(field, width, false, "NaN");
  const bool negative = x < 0;
  if ((negative ? 1 : 0) + 8 <= width)
    return emit_right_justified(field, width, negative, "Infinity");
  return emit_right_justified(field, width, negative, "Inf");
}

// Room for the widest fixed-point text of a double (309 integer digits) and its decimals.
using DigitBuffer = std::array<char, 400>;
constexpr int max_digits = 60;

// The leading zero of a value below one stands only where the field has room for it.
std::string_view drop_spare_zero(bool negative, std::string_view body, int width) {
  const bool bare_zero = body.size() > 1 && body[0] == '0' && body[1] == '.';
  if (bare_zero && (negative ? 1 : 0) + body.size() > static_cast<std::size_t>(width)) {
    body.remove_prefix(1);
  }
  return body;
}

// Appends `width` characters to `out` and renders over them.
template <class Render>
bool append_field(std::string& out, int width, Render render) {
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(width));
  return render(out.data() + start);
}

}  // namespace

namespace plain {

bool render_fixed(char* field, double x, int width, int digits) {
  if (!std::isfinite(x)) return emit_non_finite(field, x, width);
  DigitBuffer buffer;
  char* p = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x),
                          std::chars_format::fixed, std::min(digits, max_digits))
                .ptr;
  if (digits == 0) *p++ = '.';
  const std::string_view body(buffer.data(), static_cast<std::size_t>(p - buffer.data()));
  // A zero, negative zero included, has no sign; a negative value rounding to zero keeps it.
  const bool negative = x < 0;
  return emit_right_justified(field, width, negative, drop_spare_zero(negative, body, width));
}

bool render_exponent(char* field, double x, int width, int digits) {
  if (!std::isfinite(x)) return emit_non_finite(field, x, width);
  digits = std::clamp(digits, 1, max_digits);
  std::array<char, 80> text;
  char* p = text.data();
  *p++ = '0';
  *p++ = '.';
  int exponent = 0;
  if (x == 0.0) {
    p = std::fill_n(p, digits, '0');
  } else {
    // d.ddd...e±x from the exact value, correctly rounded; 0.dddd carries one more power.
    DigitBuffer scientific;
    const auto result = std::to_chars(scientific.data(), scientific.data() + scientific.size(),
                                      std::fabs(x), std::chars_format::scientific, digits - 1);
    const std::string_view s(scientific.data(),
                             static_cast<std::size_t>(result.ptr - scientific.data()));
    const std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i) {
      if (s[i] != '.') *p++ = s[i];
    }
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    exponent += 1;
  }
  const std::array<char, 4> exponent_text = exponent_part(exponent);
  p = std::copy(exponent_text.begin(), exponent_text.end(), p);
  const std::string_view body(text.data(), static_cast<std::size_t>(p - text.data()));
  const bool negative = x < 0;
  return emit_right_justified(field, width, negative, drop_spare_zero(negative, body, width));
}

bool render_integer(char* field, std::int64_t n, int width) {
  std::array<char, 24> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  return emit_right_justified(field, width, false, text);
}

}  // namespace plain

bool render_fixed(char* field, double x, int width, int digits) {
  if (width <= short_width && digits >= 0 && digits <= max_fast_digits) {
    return fast_fixed[static_cast<std::size_t>(digits)](field, x, width);
  }
  return plain::render_fixed(field, x, width, digits);
}

bool render_exponent(char* field, double x, int width, int digits) {
  if (width <= short_width && digits >= 1 && digits <= max_fast_digits) {
    return fast_exponent[static_cast<std::size_t>(digits - 1)](field, x, width);
  }
  return plain::render_exponent(field, x, width, digits);
}

bool render_integer(char* field, std::int64_t n, int width) {
  if (width > short_width) return plain::render_integer(field, n, width);
  ShortField text;
  // The magnitude in unsigned arithmetic, where the most negative value has one too.
  const std::uint64_t magnitude =
      n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  char* p = magnitude <= std::numeric_limits<std::uint32_t>::max()
                ? put_all_digits(text.end(), static_cast<std::uint32_t>(magnitude))
                : put_all_digits(text.end(), magnitude);
  if (n < 0) *--p = '-';
  return text.emit(field, width, p);
}

bool render_fixed(std::string& out, double x, int width, int digits) {
  return append_field(out, width,
                      [&](char* field) { return render_fixed(field, x, width, digits); });
}

bool render_exponent(std::string& out, double x, int width, int digits) {
  return append_field(out, width,
                      [&](char* field) { return render_exponent(field, x, width, digits); });
}

bool render_integer(std::string& out, std::int64_t n, int width) {
  return append_field(out, width, [&](char* field) { return render_integer(field, n, width); });
}

}  // namespace textio
