#include "textio/real_conversion.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "textio/number_scan.h"

namespace textio {
namespace {

using number_scan::has_class;

ConvertedValue syntax_error() { return {0.0, false, true}; }
ConvertedValue conversion_error() { return {0.0, false, false}; }

constexpr std::int64_t exponent_clamp = 1'000'000'000;

// A number as it stands at the start of a text: its mantissa, and its exponent.
struct NumberText {
  number_scan::Mantissa mantissa;
  const char* end;        // the first character behind the number
  std::int64_t exponent;  // clamped far beyond the range of a double
};

// The number at the start of a NUL-terminated text, up to the first character that
// cannot continue it; false when no number stands there (no digit, or an exponent
// letter without exponent digits).
bool parse_number(const char* first, NumberText& number) {
  number_scan::scan_mantissa(first, number.mantissa);
  if (number.mantissa.digit_count == 0) return false;
  const char* p = number.mantissa.end;
  std::int64_t exponent = 0;
  if (has_class(*p, number_scan::exponent_letter)) {
    ++p;
    const bool exponent_negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    const char* exponent_digits = p;
    for (; has_class(*p, number_scan::digit); ++p) {
      exponent = std::min<std::int64_t>(exponent * 10 + (*p - '0'), exponent_clamp);
    }
    if (p == exponent_digits) return false;
    if (exponent_negative) exponent = -exponent;
  }
  number.end = p;
  number.exponent = exponent;
  return true;
}

// The magnitude by the standard library's correctly rounded conversion: zero below
// the smallest double, none above the largest.
std::optional<double> converted_magnitude(const NumberText& number) {
  // from_chars reads "digits[.digits][e[sign]digits]": the number behind its sign,
  // unless a D or Q exponent has to be rewritten (where the fast path did not take it).
  const char* mantissa_end = number.mantissa.end;
  const std::string_view mantissa(number.mantissa.first,
                                  static_cast<std::size_t>(mantissa_end - number.mantissa.first));
  std::string rewritten;
  std::string_view text(number.mantissa.first,
                        static_cast<std::size_t>(number.end - number.mantissa.first));
  if (mantissa_end != number.end && *mantissa_end != 'e' && *mantissa_end != 'E') {
    rewritten.append(mantissa).append(1, 'e').append(mantissa_end + 1, number.end);
    text = rewritten;
  }
  double magnitude = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude,
                                            std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Out of range either way: below the smallest double it is zero, above the
    // largest it does not convert. The decimal exponent of the leading digit decides.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::string_view integer = mantissa.substr(0, point);
    const std::size_t first_nonzero = integer.find_first_not_of('0');
    std::int64_t leading_exponent = number.exponent;
    if (first_nonzero != std::string_view::npos) {
      leading_exponent += static_cast<std::int64_t>(integer.size() - first_nonzero) - 1;
    } else {
      const std::string_view fraction = mantissa.substr(point + 1);
      leading_exponent -= static_cast<std::int64_t>(fraction.find_first_not_of('0')) + 1;
    }
    if (leading_exponent >= 0) return std::nullopt;
    return 0.0;
  }
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return magnitude;
}

}  // namespace

ConvertedValue convert_real(std::string_view text) {
  const std::string terminated(text);  // the NUL behind it ends the number
  NumberText number;
  if (!parse_number(terminated.c_str(), number) ||
      number.end != terminated.c_str() + terminated.size()) {
    // A character that cannot stand in a number makes it a syntax error.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return has_class(c, number_scan::number_character); })
               ? conversion_error()
               : syntax_error();
  }
  const number_scan::Mantissa& mantissa = number.mantissa;
  std::optional<double> magnitude;
  if (mantissa.digit_count <= number_scan::max_held_digits) {
    magnitude =
        number_scan::exactly_rounded(mantissa.digits, number.exponent - mantissa.fraction_digits);
  }
  if (!magnitude) magnitude = converted_magnitude(number);
  if (!magnitude) return conversion_error();
  return {mantissa.negative ? -*magnitude : *magnitude, true, false};
}

}  // namespace textio
