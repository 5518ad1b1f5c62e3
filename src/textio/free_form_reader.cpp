#include "textio/free_form_reader.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "textio/io_failure.h"
#include "textio/number_scan.h"

namespace textio {
namespace {

using number_scan::has_class;

// One read: walks the items straight from the channel's buffer, holding no more of
// the input than the item under the cursor.
class FreeFormRead {
 public:
  FreeFormRead(InputChannel& channel, std::span<double> targets)
      : channel_(channel), targets_(targets) {}

  void run() {
    next_record();
    // True at the start of the read and after a comma: a comma now is a null value.
    bool expecting_value = true;
    while (next_ < targets_.size()) {
      p_ = number_scan::skip_blanks(p_);  // the NUL behind the buffered bytes stops it
      const char c = *p_;
      if (has_class(c, number_scan::number_character)) {
        expecting_value = false;
        if (!read_plain_numbers()) read_whole_item(p_);
        continue;
      }
      if (p_ == end_) {
        const char* here = p_;
        if (!read_more_keeping(here)) next_record();  // the end of the input ends the record
        continue;
      }
      if (c == '\n') {
        channel_.pass_line_feed(p_);
        next_record();
        continue;
      }
      if (c == '/') break;
      if (c == ',') {
        if (expecting_value) ++next_;
        expecting_value = true;
        ++p_;
        continue;
      }
      if (c == '\r') {
        // A carriage return ending the line counts as a blank before the line end.
        const char* here = p_;
        if (at_item_end(here)) {
          ++p_;
          continue;
        }
      }
      expecting_value = false;
      read_whole_item(p_);
    }
    if (*p_ == '\n') {
      channel_.pass_line_feed(p_);
    } else {
      channel_.advance_to(p_);
      channel_.skip_record();
    }
  }

 private:
  // Starts a record and takes the cursor to its first byte; none left fails with 24.
  void next_record() {
    if (!channel_.start_record()) {
      throw IoFailure(Diagnostic::EndOfFile, channel_.unit(), channel_.file_name(),
                      {channel_.line(), channel_.column_of(channel_.unread()), {}, false});
    }
    p_ = channel_.unread();
    end_ = channel_.buffered_end();
  }

  // Reads more input with the bytes from `keep` on kept in the buffer, moving `keep`
  // and the cursor along with them; false at the end of the input.
  bool read_more_keeping(const char*& keep) {
    const std::size_t cursor = static_cast<std::size_t>(p_ - keep);
    channel_.advance_to(keep);
    const bool more = channel_.read_more();
    keep = channel_.unread();
    p_ = keep + cursor;
    end_ = channel_.buffered_end();
    return more;
  }

  // Whether an item ends at the cursor: at a separator, a line end (LF, or CR before LF
  // or before the end of the input) or the end of the input. May read more input,
  // keeping the bytes from `item` on.
  bool at_item_end(const char*& item) {
    if (p_ == end_ && !read_more_keeping(item)) return true;
    const char c = *p_;
    if (has_class(c, number_scan::ends_item)) return true;
    if (c != '\r') return false;
    if (p_ + 1 == end_ && !read_more_keeping(item)) return true;
    return p_[1] == '\n';
  }

  // Mostly the items are plain numbers (no exponent, at most 15 digits) separated by
  // blanks, each ending within the buffer: this loop reads them in one pass each, and
  // one division converts each. It stops in front of anything else, which goes the long
  // way, as does a number running into the end of the buffered bytes, where the NUL
  // behind them ends it. Returns whether it read a number.
  bool read_plain_numbers() {
    const char* p = p_;
    std::size_t next = next_;
    while (next < targets_.size()) {
      number_scan::Mantissa mantissa;
      number_scan::scan_mantissa(p, mantissa);
      const char* end = mantissa.end;
      if (static_cast<std::uint64_t>(mantissa.digit_count - 1) >=
              static_cast<std::uint64_t>(number_scan::max_plain_digits) ||
          !(has_class(*end, number_scan::ends_item) || (*end == '\r' && end[1] == '\n'))) {
        break;
      }
      targets_[next++] = number_scan::plain_value(mantissa);
      p = number_scan::skip_blanks(end);
    }
    const bool any = next != next_;
    p_ = p;
    next_ = next;
    return any;
  }

  // Finds the end of the item, reading on as needed, and takes it. A byte that cannot
  // stand in a number fails at once when only digits stand before it (as a repeat
  // count or as a value, the item is a syntax error whatever follows); an item longer
  // than `max_item_length` fails without being held further.
  void read_whole_item(const char* item) {
    p_ = item;
    bool only_digits = true;
    bool any_syntax_error = false;
    while (!at_item_end(item)) {
      const char c = *p_;
      if (!has_class(c, number_scan::number_character)) {
        if (only_digits) fail_item(Diagnostic::SyntaxError, item);
        any_syntax_error = true;
      }
      if (static_cast<std::size_t>(p_ - item) == max_item_length) {
        fail_item(any_syntax_error ? Diagnostic::SyntaxError : Diagnostic::InputConversion, item);
      }
      only_digits = only_digits && has_class(c, number_scan::digit);
      ++p_;
    }
    take_item(item, std::string_view(item, static_cast<std::size_t>(p_ - item)));
  }

  // A whole item that is not a plain number: a malformed value, r*value or r* (r nulls).
  void take_item(const char* item, std::string_view text) {
    const std::size_t star = text.find('*');
    if (star == std::string_view::npos) {
      take_value(convert_real(text), item);
      return;
    }
    const std::string_view count_text = text.substr(0, star);
    const std::string_view value_text = text.substr(star + 1);
    std::uint64_t count = 0;
    for (const char c : count_text) {
      if (!has_class(c, number_scan::number_character)) fail_item(Diagnostic::SyntaxError, item);
      if (!has_class(c, number_scan::digit)) fail_item(Diagnostic::InputConversion, item);
      count = std::min<std::uint64_t>(count * 10 + static_cast<unsigned>(c - '0'), targets_.size());
    }
    if (count == 0) fail_item(Diagnostic::InputConversion, item);
    const std::size_t copies = std::min<std::size_t>(count, targets_.size() - next_);
    if (value_text.empty()) {
      next_ += copies;
      return;
    }
    const ConvertedValue converted = convert_real(value_text);
    if (!converted.ok) fail_item(converted, item);
    for (std::size_t i = 0; i < copies; ++i) targets_[next_++] = converted.value;
  }

  void take_value(const ConvertedValue& converted, const char* item) {
    if (!converted.ok) fail_item(converted, item);
    targets_[next_++] = converted.value;
  }

  [[noreturn]] void fail_item(const ConvertedValue& converted, const char* item) {
    fail_item(converted.syntax_error ? Diagnostic::SyntaxError : Diagnostic::InputConversion, item);
  }

  // Fails at the item starting at `item`, showing its first bytes: reads on until the
  // item ends or one byte more than is shown.
  [[noreturn]] void fail_item(Diagnostic number, const char* item) {
    InputLocation location{channel_.line(), channel_.column_of(item), {}, false};
    p_ = item;
    while (!at_item_end(item)) {
      if (static_cast<std::size_t>(p_ - item) == located_text_length) {
        location.text_cut = true;
        break;
      }
      ++p_;
    }
    location.text.assign(item, p_);
    throw IoFailure(number, channel_.unit(), channel_.file_name(), std::move(location));
  }

  InputChannel& channel_;
  std::span<double> targets_;
  std::size_t next_ = 0;
  // The cursor: the next byte to look at, and the end of the bytes in the buffer.
  const char* p_ = nullptr;
  const char* end_ = nullptr;
};

}  // namespace

void read_free_form(InputChannel& channel, std::span<double> targets) {
  FreeFormRead(channel, targets).run();
}

}  // namespace textio
