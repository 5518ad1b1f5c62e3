/*
 * Reads free-form values from a whole text held in memory, one record per line. next_record hands
 * out each line, without its line feed and any CR, as a view into text_, so text_ must stay
 * unchanged while record_ is in use. read walks a record's items, handles commas, slashes and r*c
 * repeats, and converts each value with convert_item. A failing item is reported at its record's
 * line and 1-based column; running out of records becomes diagnostic 24 through end_of_input.
 */
#include "textio/plain_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace plain_reading {
namespace {

constexpr std::size_t shown_length = 40;  // bytes of an item a location shows
constexpr std::string_view separators = " \t,/";

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_number_character(char c) {
  // '*' counts as a number character, so a bad word made only of number characters, such as
  // "1.2.3", gives 64, while one holding "x" gives 59.
  return is_digit(c) || std::string_view("+-.*eEdDqQ").find(c) != std::string_view::npos;
}

// sign? (digits [. digits?] | . digits) ([EeDdQq] sign? digits)?
bool has_number_form(std::string_view item) {
  // Traced: "1.5d3" and "1.e5" pass; "." and "+" fail for want of mantissa digits; "1e" and "1e+"
  // fail for want of exponent digits.
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t first = i;
    while (i < item.size() && is_digit(item[i])) ++i;
    return i - first;
  };
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
  std::size_t mantissa_digits = digits();
  if (i < item.size() && item[i] == '.') {
    ++i;
    mantissa_digits += digits();
  }
  if (mantissa_digits == 0) return false;
  if (i == item.size()) return true;
  if (std::string_view("eEdDqQ").find(item[i]) == std::string_view::npos) return false;
  ++i;
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
  return digits() > 0 && i == item.size();
}

}  // namespace

Conversion convert_item(std::string_view item) {
  if (!has_number_form(item)) {
    // Outside the grammar, any character that cannot stand in a number gives 59, as in "1a";
    // otherwise 64, as in "1e". An empty item also gives 64.
    return {0.0, std::all_of(item.begin(), item.end(), is_number_character) ? 64 : 59};
  }
  std::string c_form(item);
  // strtod takes only e or E as the exponent letter, and the grammar admits D and Q only there, so
  // "2d3" reads as 2000.
  std::replace_if(
      c_form.begin(), c_form.end(),
      [](char c) { return std::string_view("dDqQ").find(c) != std::string_view::npos; }, 'e');
  const double value = std::strtod(c_form.c_str(), nullptr);
  // Overflow such as "1e400" gives infinity and so 64; an underflow such as "1e-400" is kept as
  // strtod returns it.
  if (std::isinf(value)) return {0.0, 64};
  return {value, 0};
}

PlainReader::PlainReader(std::string text, bool console)
    : text_(std::move(text)), console_(console) {}

void PlainReader::rewind() {
  end_of_file_ = false;
  next_line_ = 0;
  lines_passed_ = 0;
  record_ = {};
}

bool PlainReader::next_record() {
  if (end_of_file_ || next_line_ >= text_.size()) {
    end_of_file_ = true;
    return false;
  }
  const std::size_t line_feed = text_.find('\n', next_line_);
  const std::size_t end = line_feed == std::string::npos ? text_.size() : line_feed;
  std::string_view record(text_.data() + next_line_, end - next_line_);
  if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
  record_line_ = lines_passed_ + 1;
  // next_line_ is not advanced, so end_of_input still sees unread text and places diagnostic 24 at
  // column 1 of the Ctrl-Z line.
  if (console_ && record == "\x1a") {
    end_of_file_ = true;  // the Ctrl-Z line stays where the input ended
    return false;
  }
  next_line_ = line_feed == std::string::npos ? text_.size() : line_feed + 1;
  if (line_feed != std::string::npos) ++lines_passed_;
  record_ = record;
  return true;
}

ReadOutcome PlainReader::end_of_input() const {
  ReadOutcome outcome;
  outcome.diagnostic = 24;
  if (next_line_ < text_.size()) {  // a Ctrl-Z line ended the console input
    outcome.line = lines_passed_ + 1;
    outcome.column = 1;
    return outcome;
  }
  const std::size_t last_line_feed = text_.rfind('\n');
  const std::size_t last_line = last_line_feed == std::string::npos ? 0 : last_line_feed + 1;
  outcome.line = lines_passed_ + 1;
  outcome.column = text_.size() - last_line + 1;
  return outcome;
}

ReadOutcome PlainReader::failure(int diagnostic, std::size_t item_start,
                                 std::string_view item) const {
  return {diagnostic, record_line_, item_start + 1, std::string(item.substr(0, shown_length)),
          item.size() > shown_length};
}

ReadOutcome PlainReader::read(std::span<double> targets) {
  // Each read starts a fresh record, dropping what was left of the previous one. Running out of
  // records mid-read gives 24 even when some targets were already set.
  if (!next_record()) return end_of_input();
  std::size_t pos = 0;
  std::size_t next = 0;
  bool expecting_value = true;  // a comma now is a null value
  while (next < targets.size()) {
    while (pos < record_.size() && (record_[pos] == ' ' || record_[pos] == '\t')) ++pos;
    if (pos == record_.size()) {
      if (!next_record()) return end_of_input();
      pos = 0;
      continue;
    }
    // A slash ends the read successfully and leaves the remaining targets as they were.
    if (record_[pos] == '/') return {};
    if (record_[pos] == ',') {
      // A comma right after another comma, or first in a record, skips one target: "1,,2" sets
      // targets 0 and 2. expecting_value carries over from one record to the next.
      if (expecting_value) ++next;
      expecting_value = true;
      ++pos;
      continue;
    }
    expecting_value = false;
    const std::size_t item_start = pos;
    // An item ends at the next blank, tab, comma or slash: "1/2" yields the item "1", then the
    // slash ends the read.
    pos = std::min(record_.find_first_of(separators, pos), record_.size());
    const std::string_view item = record_.substr(item_start, pos - item_start);

    // r*c, r* or a value.
    const std::size_t star = item.find('*');
    std::size_t copies = 1;
    std::string_view value = item;
    if (star != std::string_view::npos) {
      std::size_t count = 0;
      for (const char c : item.substr(0, star)) {
        if (!is_number_character(c)) return failure(59, item_start, item);
        if (!is_digit(c)) return failure(64, item_start, item);
        // The count is clamped at the number of targets so it cannot overflow. A '+' in the count
        // gives 64 and a letter gives 59; each failure shows the whole item.
        count = std::min(count * 10 + static_cast<std::size_t>(c - '0'), targets.size());
      }
      if (count == 0) return failure(64, item_start, item);
      // With 5 targets and 3 already set, "7*1" fills only the last 2; "r*" with no value skips r
      // targets.
      copies = std::min(count, targets.size() - next);
      value = item.substr(star + 1);
      if (value.empty()) {
        next += copies;
        continue;
      }
    }
    const Conversion converted = convert_item(value);
    if (converted.diagnostic != 0) return failure(converted.diagnostic, item_start, item);
    for (std::size_t i = 0; i < copies; ++i) targets[next++] = converted.value;
  }
  return {};
}

}  // namespace plain_reading
