#include "textio/field_rendering.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace textio {
namespace {

// Room for the widest fixed-point text of a double (309 integer digits) and its decimals.
using DigitBuffer = std::array<char, 400>;
constexpr int max_digits = 60;

bool emit_right_justified(std::string& out, std::string_view sign, std::string_view body,
                          int width) {
  const std::size_t length = sign.size() + body.size();
  if (length > static_cast<std::size_t>(width)) {
    out.append(static_cast<std::size_t>(width), '*');
    return false;
  }
  out.append(static_cast<std::size_t>(width) - length, ' ');
  out += sign;
  out += body;
  return true;
}

// NaN, Infinity or, where Infinity does not fit, Inf.
bool emit_non_finite(std::string& out, double x, int width) {
  if (std::isnan(x)) return emit_right_justified(out, "", "NaN", width);
  const std::string_view sign = x < 0 ? "-" : "";
  if (sign.size() + 8 <= static_cast<std::size_t>(width)) {
    return emit_right_justified(out, sign, "Infinity", width);
  }
  return emit_right_justified(out, sign, "Inf", width);
}

// The leading zero of a value below one stands only where the field has room for it.
std::string_view drop_spare_zero(std::string_view sign, std::string_view body, int width) {
  const bool bare_zero = body.size() > 1 && body[0] == '0' && body[1] == '.';
  if (bare_zero && sign.size() + body.size() > static_cast<std::size_t>(width)) {
    body.remove_prefix(1);
  }
  return body;
}

}  // namespace

bool render_fixed(std::string& out, double x, int width, int digits) {
  if (!std::isfinite(x)) return emit_non_finite(out, x, width);
  DigitBuffer buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x),
                                    std::chars_format::fixed, std::min(digits, max_digits));
  std::string_view body(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  std::string with_point;
  if (digits == 0) {
    with_point.assign(body);
    with_point += '.';
    body = with_point;
  }
  // A zero, negative zero included, has no sign; a negative value rounding to zero keeps it.
  const std::string_view sign = x < 0 ? "-" : "";
  return emit_right_justified(out, sign, drop_spare_zero(sign, body, width), width);
}

bool render_exponent(std::string& out, double x, int width, int digits) {
  if (!std::isfinite(x)) return emit_non_finite(out, x, width);
  digits = std::clamp(digits, 1, max_digits);
  std::array<char, 80> text;
  char* p = text.data();
  *p++ = '0';
  *p++ = '.';
  int exponent = 0;
  if (x == 0.0) {
    for (int i = 0; i < digits; ++i) *p++ = '0';
  } else {
    // d.ddd...e±x from the exact value, correctly rounded; 0.dddd carries one more power.
    DigitBuffer scientific;
    const auto result =
        std::to_chars(scientific.data(), scientific.data() + scientific.size(), std::fabs(x),
                      std::chars_format::scientific, digits - 1);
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
  const std::string_view sign = x < 0 ? "-" : "";
  return emit_right_justified(out, sign, drop_spare_zero(sign, body, width), width);
}

bool render_integer(std::string& out, std::int64_t n, int width) {
  std::array<char, 24> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  return emit_right_justified(out, "", text, width);
}

}  // namespace textio
