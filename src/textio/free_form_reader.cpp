#include "textio/free_form_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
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

}  // namespace

ConvertedValue convert_real(std::string_view text) {
  if (!std::all_of(text.begin(), text.end(), is_number_character)) return syntax_error();
  std::size_t pos = 0;
  const bool negative = pos < text.size() && text[pos] == '-';
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  const std::size_t mantissa_start = pos;
  std::size_t integer_digits = 0, fraction_digits = 0;
  while (pos < text.size() && is_digit(text[pos])) ++pos, ++integer_digits;
  const std::size_t integer_end = pos;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && is_digit(text[pos])) ++pos, ++fraction_digits;
  }
  const std::size_t mantissa_end = pos;
  if (integer_digits + fraction_digits == 0) return conversion_error();
  std::int64_t exponent = 0;
  if (pos < text.size()) {
    if (!is_exponent_letter(text[pos])) return conversion_error();
    ++pos;
    const bool exponent_negative = pos < text.size() && text[pos] == '-';
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    if (pos == text.size()) return conversion_error();
    for (; pos < text.size(); ++pos) {
      if (!is_digit(text[pos])) return conversion_error();
      exponent = std::min<std::int64_t>(exponent * 10 + (text[pos] - '0'), 1'000'000'000);
    }
    if (exponent_negative) exponent = -exponent;
  }

  std::string normal(text.substr(mantissa_start, mantissa_end - mantissa_start));
  normal += 'e';
  normal += std::to_string(exponent);
  double magnitude = 0.0;
  const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(),
                                            magnitude, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Out of range either way: below the smallest double it is zero, above the
    // largest it does not convert. The decimal exponent of the leading digit decides.
    const std::string_view integer = text.substr(mantissa_start, integer_end - mantissa_start);
    const std::size_t first_nonzero = integer.find_first_not_of('0');
    std::int64_t leading_exponent = exponent;
    if (first_nonzero != std::string_view::npos) {
      leading_exponent += static_cast<std::int64_t>(integer.size() - first_nonzero) - 1;
    } else {
      const std::string_view fraction = text.substr(integer_end + 1, fraction_digits);
      leading_exponent -= static_cast<std::int64_t>(fraction.find_first_not_of('0')) + 1;
    }
    if (leading_exponent >= 0) return conversion_error();
    magnitude = 0.0;
  } else if (error != std::errc() || end != normal.data() + normal.size()) {
    return conversion_error();
  }
  return {negative ? -magnitude : magnitude, true, false};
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
      std::size_t end = pos;
      while (end < record.size() && !ends_item(record[end])) ++end;
      take_item(record.substr(pos, end - pos));
      expecting_value = false;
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

  // One item: a value, r*value or r* (r nulls).
  void take_item(std::string_view item) {
    const std::size_t star = item.find('*');
    if (star == std::string_view::npos) {
      const ConvertedValue converted = convert_real(item);
      if (!converted.ok) fail(converted);
      targets_[next_++] = converted.value;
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
