#include "textio/field_rendering.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace textio {
namespace {

// Room for the widest fixed-point text of a double (309 integer digits) and its decimals.
using DigitBuffer = std::array<char, 400>;
constexpr int max_digits = 60;

// The exact integer arithmetic below covers decimal scales up to 10^19 and results
// below 2^63; other values take the general conversion.
constexpr int max_exact_scale = 19;
constexpr int max_exact_digits = 9;
constexpr double max_exact_fixed = 1.0e9;
constexpr std::array<std::uint64_t, max_exact_scale + 1> powers_of_ten = [] {
  std::array<std::uint64_t, max_exact_scale + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// magnitude x 10^scale rounded to an integer, to nearest with ties to even, from the
// exact binary value; none when it does not fit the 128-bit arithmetic.
std::optional<std::uint64_t> scaled_to_integer(double magnitude, int scale) {
  if (scale < 0 || scale > max_exact_scale) return std::nullopt;
  // Mostly the product in double precision decides: it lies within 2^-53 of itself
  // from the exact product (10^scale is exact), so only a fraction that close to one
  // half needs the exact arithmetic.
  const double product =
      magnitude * static_cast<double>(powers_of_ten[static_cast<std::size_t>(scale)]);
  if (product < 0x1p52) {
    const auto whole = static_cast<std::uint64_t>(product);
    const double fraction = product - static_cast<double>(whole);
    const double margin = product * 0x1p-51;
    if (fraction < 0.5 - margin) return whole;
    if (fraction > 0.5 + margin) return whole + 1;
  }

  using Wide = unsigned __int128;
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased_exponent = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // magnitude = significand x 2^exponent
  const std::uint64_t significand =
      biased_exponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int exponent = (biased_exponent == 0 ? 1 : biased_exponent) - 1075;
  if (exponent >= 0) return std::nullopt;
  const Wide scaled =
      static_cast<Wide>(significand) * powers_of_ten[static_cast<std::size_t>(scale)];
  const int shift = -exponent;
  // Below 2^117, the scaled value is under half of 2^shift: it rounds to zero.
  if (shift >= 118) return 0;
  Wide integer = scaled >> shift;
  const Wide remainder = scaled - (integer << shift);
  const Wide half = static_cast<Wide>(1) << (shift - 1);
  if (remainder > half || (remainder == half && (integer & 1) != 0)) ++integer;
  if (integer >> 63 != 0) return std::nullopt;
  return static_cast<std::uint64_t>(integer);
}

char* append_decimal(char* out, std::uint64_t n) { return std::to_chars(out, out + 20, n).ptr; }

// n as exactly `count` digits, leading zeros included (n < 10^count).
char* append_digits(char* out, std::uint64_t n, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return out + count;
}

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

// The digits of |x| rounded to `digits` decimals with the point, from the exact value.
std::string_view fixed_body(double magnitude, int digits, DigitBuffer& buffer) {
  char* p = buffer.data();
  const auto exact = digits <= max_exact_digits && magnitude < max_exact_fixed
                         ? scaled_to_integer(magnitude, digits)
                         : std::nullopt;
  if (exact) {
    const std::uint64_t unit = powers_of_ten[static_cast<std::size_t>(digits)];
    p = append_decimal(p, *exact / unit);
    *p++ = '.';
    p = append_digits(p, *exact % unit, digits);
  } else {
    p = std::to_chars(p, buffer.data() + buffer.size(), magnitude, std::chars_format::fixed,
                      std::min(digits, max_digits))
            .ptr;
    if (digits == 0) *p++ = '.';
  }
  return {buffer.data(), static_cast<std::size_t>(p - buffer.data())};
}

// The `digits` significant digits of |x| > 0 and the exponent e of 0.ddd x 10^e.
struct Significand {
  std::uint64_t digits;
  int exponent;
};

std::optional<Significand> exact_significand(double magnitude, int digits) {
  if (digits > max_exact_digits) return std::nullopt;
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int binary_exponent = static_cast<int>(bits >> 52) - 1022;  // 2^(b-1) <= |x| < 2^b
  // 10^(e-1) <= |x| < 10^e: floor((b - 1) log10 2) + 1, or one more. The powers of
  // ten below 1 are rounded, so a value next to one may still be placed one off: the
  // scaled value shows it.
  int exponent = ((binary_exponent - 1) * 78913 >> 18) + 1;
  const int scale = digits - exponent;
  if (scale < 0 || scale > max_exact_scale) return std::nullopt;
  if (magnitude * static_cast<double>(powers_of_ten[static_cast<std::size_t>(scale)]) >=
      static_cast<double>(powers_of_ten[static_cast<std::size_t>(digits)])) {
    ++exponent;
  }
  const std::uint64_t lowest = powers_of_ten[static_cast<std::size_t>(digits - 1)];
  const std::uint64_t carried = powers_of_ten[static_cast<std::size_t>(digits)];
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto scaled = scaled_to_integer(magnitude, digits - exponent);
    if (!scaled) return std::nullopt;
    if (*scaled < lowest) {
      --exponent;
    } else if (*scaled >= carried) {
      ++exponent;  // also where rounding carried to 10^digits: 0.999..5 becomes 0.100
    } else {
      return Significand{*scaled, exponent};
    }
  }
  return std::nullopt;
}

}  // namespace

bool render_fixed(char* field, double x, int width, int digits) {
  if (!std::isfinite(x)) return emit_non_finite(field, x, width);
  DigitBuffer buffer;
  const std::string_view body = fixed_body(std::fabs(x), digits, buffer);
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
  } else if (const auto exact = exact_significand(std::fabs(x), digits)) {
    p = append_digits(p, exact->digits, digits);
    exponent = exact->exponent;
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
  const int magnitude = std::abs(exponent);
  if (magnitude <= 99) *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  if (magnitude > 99) *p++ = static_cast<char>('0' + magnitude / 100);
  *p++ = static_cast<char>('0' + magnitude / 10 % 10);
  *p++ = static_cast<char>('0' + magnitude % 10);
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
