#include "textio/free_form_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "textio/io_failure.h"

namespace textio {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_item(char c) { return is_blank(c) || c == ',' || c == '/'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_exponent_letter(char c) {
  return c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q';
}
// Characters that may stand in a value item; any other one is a syntax error.
bool is_number_character(char c) {
  return is_digit(c) || c == '+' || c == '-' || c == '.' || c == '*' || is_exponent_letter(c);
}

ConvertedValue syntax_error() { return {0.0, false, true}; }
ConvertedValue conversion_error() { return {0.0, false, false}; }

// A number as it stands at the start of a text: sign, mantissa and exponent.
struct NumberText {
  const char* mantissa;      // its first digit or point, behind the sign
  const char* mantissa_end;  // the exponent letter, or the end
  const char* end;           // the first character behind the number
  bool negative;
  std::int64_t exponent;  // clamped far beyond the range of a double
  // The first 19 significant digits and the power of ten that scales them to the
  // value; `all_digits` is false when a nonzero digit was left out.
  std::uint64_t digits;
  std::int64_t digits_exponent;
  bool all_digits;
};

constexpr int max_held_digits = 19;
constexpr std::int64_t exponent_clamp = 1'000'000'000;

// The number at the start of [first, last), up to the first character that cannot
// continue it; false when no number stands there (no digit, or an exponent letter
// without exponent digits).
bool parse_number(const char* first, const char* last, NumberText& number) {
  const char* p = first;
  number.negative = p < last && *p == '-';
  if (p < last && (*p == '+' || *p == '-')) ++p;
  number.mantissa = p;
  std::uint64_t digits = 0;
  std::int64_t digits_exponent = 0;
  bool all_digits = true;
  int held = 0;
  for (; p < last && is_digit(*p); ++p) {
    if (held < max_held_digits) {
      digits = digits * 10 + static_cast<unsigned>(*p - '0');
      held += digits != 0 ? 1 : 0;  // leading zeros are not significant
    } else {
      ++digits_exponent;
      all_digits &= *p == '0';
    }
  }
  bool any_digit = p != number.mantissa;
  if (p < last && *p == '.') {
    const char* fraction = ++p;
    for (; p < last && is_digit(*p); ++p) {
      if (held < max_held_digits) {
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
        held += digits != 0 ? 1 : 0;
        --digits_exponent;
      } else {
        all_digits &= *p == '0';
      }
    }
    any_digit |= p != fraction;
  }
  if (!any_digit) return false;
  number.mantissa_end = p;
  std::int64_t exponent = 0;
  if (p < last && is_exponent_letter(*p)) {
    ++p;
    const bool exponent_negative = p < last && *p == '-';
    if (p < last && (*p == '+' || *p == '-')) ++p;
    const char* exponent_digits = p;
    for (; p < last && is_digit(*p); ++p) {
      exponent = std::min<std::int64_t>(exponent * 10 + (*p - '0'), exponent_clamp);
    }
    if (p == exponent_digits) return false;
    if (exponent_negative) exponent = -exponent;
  }
  number.end = p;
  number.exponent = exponent;
  number.digits = digits;
  number.digits_exponent = digits_exponent + exponent;
  number.all_digits = all_digits;
  return true;
}

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> exact_powers_of_ten = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The magnitude when one rounding gives it: digits and power of ten both exact in
// double precision, so their product or quotient is the double nearest the value.
std::optional<double> exactly_rounded(const NumberText& number) {
  if (!number.all_digits) return std::nullopt;
  if (number.digits == 0) return 0.0;
  const std::int64_t power = number.digits_exponent;
  if (number.digits > (std::uint64_t{1} << 53) || power < -22 || power > 22) return std::nullopt;
  const auto digits = static_cast<double>(number.digits);
  return power < 0 ? digits / exact_powers_of_ten[static_cast<std::size_t>(-power)]
                   : digits * exact_powers_of_ten[static_cast<std::size_t>(power)];
}

// The magnitude by the standard library's correctly rounded conversion: zero below
// the smallest double, none above the largest.
std::optional<double> converted_magnitude(const NumberText& number) {
  // from_chars reads "digits[.digits][e[sign]digits]": the number behind its sign,
  // unless a D or Q exponent has to be rewritten (where the fast path did not take it).
  const std::string_view mantissa(number.mantissa,
                                  static_cast<std::size_t>(number.mantissa_end - number.mantissa));
  std::string rewritten;
  std::string_view text(number.mantissa, static_cast<std::size_t>(number.end - number.mantissa));
  if (number.mantissa_end != number.end && *number.mantissa_end != 'e' &&
      *number.mantissa_end != 'E') {
    rewritten.append(mantissa).append(1, 'e').append(number.mantissa_end + 1, number.end);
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

ConvertedValue converted(const NumberText& number) {
  std::optional<double> magnitude = exactly_rounded(number);
  if (!magnitude) magnitude = converted_magnitude(number);
  if (!magnitude) return conversion_error();
  return {number.negative ? -*magnitude : *magnitude, true, false};
}

}  // namespace

ConvertedValue convert_real(std::string_view text) {
  const char* last = text.data() + text.size();
  NumberText number;
  if (!parse_number(text.data(), last, number) || number.end != last) {
    // A character that cannot stand in a number makes it a syntax error.
    return std::all_of(text.begin(), text.end(), is_number_character) ? conversion_error()
                                                                      : syntax_error();
  }
  return converted(number);
}

namespace {

// Walks the items of one read across records.
class FreeFormRead {
 public:
  FreeFormRead(InputChannel& channel, std::span<double> targets)
      : channel_(channel), targets_(targets) {}

  void run() {
    std::string_view record = next_record();
    std::size_t pos = 0;
    // True at the start of the read and after a comma: a comma now is a null value.
    bool expecting_value = true;
    while (next_ < targets_.size()) {
      while (pos < record.size() && is_blank(record[pos])) ++pos;
      if (pos == record.size()) {
        record = next_record();
        pos = 0;
        continue;
      }
      const char c = record[pos];
      if (c == '/') return;
      if (c == ',') {
        if (expecting_value) ++next_;
        expecting_value = true;
        ++pos;
        continue;
      }
      expecting_value = false;
      // Mostly the item is a number that ends where the item ends: one pass reads it.
      const char* item = record.data() + pos;
      const char* record_end = record.data() + record.size();
      NumberText number;
      if (parse_number(item, record_end, number) &&
          (number.end == record_end || ends_item(*number.end))) {
        take_value(converted(number));
        pos = static_cast<std::size_t>(number.end - record.data());
        continue;
      }
      std::size_t end = pos;
      while (end < record.size() && !ends_item(record[end])) ++end;
      take_item(record.substr(pos, end - pos));
      pos = end;
    }
  }

 private:
  std::string_view next_record() {
    const auto record = channel_.next_record();
    if (!record) fail(Diagnostic::EndOfFile);
    return *record;
  }

  [[noreturn]] void fail(Diagnostic number) {
    throw IoFailure(number, channel_.unit(), channel_.file_name());
  }

  [[noreturn]] void fail(const ConvertedValue& converted) {
    fail(converted.syntax_error ? Diagnostic::SyntaxError : Diagnostic::InputConversion);
  }

  void take_value(const ConvertedValue& converted) {
    if (!converted.ok) fail(converted);
    targets_[next_++] = converted.value;
  }

  // Any other item: a malformed value, r*value or r* (r nulls).
  void take_item(std::string_view item) {
    const std::size_t star = item.find('*');
    if (star == std::string_view::npos) {
      take_value(convert_real(item));
      return;
    }
    const std::string_view count_text = item.substr(0, star);
    const std::string_view value_text = item.substr(star + 1);
    std::uint64_t count = 0;
    for (const char c : count_text) {
      if (!is_number_character(c)) fail(Diagnostic::SyntaxError);
      if (!is_digit(c)) fail(Diagnostic::InputConversion);
      count = std::min<std::uint64_t>(count * 10 + static_cast<unsigned>(c - '0'), targets_.size());
    }
    if (count == 0) fail(Diagnostic::InputConversion);
    const std::size_t copies = std::min<std::size_t>(count, targets_.size() - next_);
    if (value_text.empty()) {
      next_ += copies;
      return;
    }
    const ConvertedValue converted = convert_real(value_text);
    if (!converted.ok) fail(converted);
    for (std::size_t i = 0; i < copies; ++i) targets_[next_++] = converted.value;
  }

  InputChannel& channel_;
  std::span<double> targets_;
  std::size_t next_ = 0;
};

}  // namespace

void read_free_form(InputChannel& channel, std::span<double> targets) {
  FreeFormRead(channel, targets).run();
}

}  // namespace textio
