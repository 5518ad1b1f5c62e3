/*
 * Parses fixed-column fields into whole numbers and scaled decimals, throwing FieldErrors with the
 * offending character's offset in the field. Both parsers trim blanks first but count offsets from
 * the untrimmed field, so an InputLine can add them to the field's column. split_lines cuts a
 * whole file into lines without their line ends.
 */
#include "nuclide_table/text_fields.h"

#include <limits>
#include <string>

#include "nuclide_table/input_error.h"
#include "textio/excerpt.h"
#include "textio/trimmed.h"

namespace nuclide_table {
namespace {

// Significant digits of a number: below 10^18, it fits a long long.
constexpr int most_digits = 18;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::string quoted(char c) {
  return textio::quoted_excerpt(std::string_view(&c, 1));
}

}  // namespace

TrimmedField trim_blanks(std::string_view field) {
  const std::string_view text = textio::trimmed(field);
  const std::size_t first =
      text.empty() ? field.size() : static_cast<std::size_t>(text.data() - field.data());
  return {field.substr(first, text.size()), first};
}

int parse_integer(std::string_view field) {
  const TrimmedField f = trim_blanks(field);
  if (f.text.empty()) throw FieldError{0, "empty field where a whole number belongs"};
  std::size_t i = 0;
  const bool negative = f.text[0] == '-';
  if (f.text[0] == '-' || f.text[0] == '+') ++i;
  if (i == f.text.size()) throw FieldError{f.offset, "a sign without digits"};
  long long value = 0;
  for (; i < f.text.size(); ++i) {
    const char c = f.text[i];
    if (!is_digit(c)) {
      throw FieldError{f.offset + i, quoted(c) + " in a whole number"};
    }
    value = value * 10 + (c - '0');
    // The check runs after each digit, so value stays below 10^10 and cannot overflow. It applies
    // before the sign, so -1000000000 through 1000000000 pass and fit an int.
    if (value > 1'000'000'000) throw FieldError{f.offset, "whole number out of range"};
  }
  return static_cast<int>(negative ? -value : value);
}

TableUnits parse_scaled_decimal(std::string_view field, int exponent) {
  const TrimmedField f = trim_blanks(field);
  if (f.text.empty()) throw FieldError{0, "empty field where a number belongs"};
  std::size_t i = 0;
  const bool negative = f.text[0] == '-';
  if (f.text[0] == '-' || f.text[0] == '+') ++i;

  // All digits as one whole number, and how many of them follow the point.
  long long digits = 0;
  int digit_count = 0;
  int fraction_digits = 0;
  bool point = false;
  for (; i < f.text.size(); ++i) {
    const char c = f.text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!is_digit(c)) throw FieldError{f.offset + i, quoted(c) + " in a number"};
    // For example, "0.05" skips both zeros, leaving digits 5 and fraction_digits 2; before the
    // point, "007" counts only as 7.
    if (digits == 0 && c == '0') {
      if (point) ++fraction_digits;  // leading zeros carry no digit, only their place
      continue;
    }
    if (++digit_count > most_digits) throw FieldError{f.offset, "number with too many digits"};
    digits = digits * 10 + (c - '0');
    if (point) ++fraction_digits;
  }
  // A lone sign or point passes the loop without a digit, while "0" or "0.0" passes here even
  // though digits stayed 0.
  const bool has_digit = f.text.find_first_of("0123456789") != std::string_view::npos;
  if (!has_digit) throw FieldError{f.offset, "no digits in a number"};

  // value * 10^exponent = digits * 10^shift.
  const int shift = exponent - fraction_digits;
  // For example, "1.25" with exponent 3 gives digits 125, fraction_digits 2, shift 1 and scaled
  // 1250.
  long long scaled = digits;
  for (int k = 0; k < shift; ++k) {
    if (scaled > std::numeric_limits<long long>::max() / 10) {
      throw FieldError{f.offset, "number out of range"};
    }
    scaled *= 10;
  }
  const int dropped = -shift;
  // Capping dropped at digit_count, which is at most 18, keeps divisor within long long.
  if (dropped > digit_count) {
    scaled = 0;  // below a tenth of a unit
  } else if (dropped > 0) {
    long long divisor = 1;
    for (int k = 0; k < dropped; ++k) divisor *= 10;
    const long long remainder = scaled % divisor;
    // Rounds half up on the magnitude, with the sign applied afterwards. For example, "1.2345" at
    // exponent 3 gives 12345 / 10 with remainder 5, which rounds to 1235.
    scaled = scaled / divisor + (remainder >= divisor - remainder ? 1 : 0);
  }
  return negative ? -scaled : scaled;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A CR before the LF is dropped, so a CRLF file gives the same lines; a final LF adds no empty
    // line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace nuclide_table
