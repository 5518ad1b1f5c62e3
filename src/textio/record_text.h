#pragma once
// Records rendered ahead into memory, on any thread, to be written to their channel
// later, record by record, in order.

#include <cstddef>
#include <string>
#include <string_view>

namespace textio {

// Fixed-field records (write_fixed_fields) one after the other in `text`, each followed
// by one byte that keeps whether all of its fields fit, so that its diagnostic can
// follow it when it is written.
class RecordText {
 public:
  explicit RecordText(std::string& text) : text_(text) {}

  std::string& scratch() { return scratch_; }
  void write_record(std::string_view characters) {
    text_ += characters;
    text_ += all_fit;
  }
  // A record of `width` characters rendered in place by `render(columns)`, which says
  // whether all of its fields fit.
  template <class Render>
  void write_rendered(std::size_t width, Render render) {
    const std::size_t start = text_.size();
    text_.resize(start + width + 1);
    text_[start + width] = render(text_.data() + start) ? all_fit : field_too_wide;
  }
  // Called right after the record whose field did not fit.
  void report_conversion_error() { text_.back() = field_too_wide; }

  static constexpr char all_fit = '\0';
  static constexpr char field_too_wide = '\1';

 private:
  std::string& text_;
  std::string scratch_;
};

// A record read back from a RecordText's text.
struct RenderedRecord {
  std::string_view characters;
  bool all_fit = true;
};

// Reads the records of a RecordText's text in the order they were written.
class RecordTextReader {
 public:
  explicit RecordTextReader(std::string_view text) : text_(text) {}
  // The next record, which has `width` characters.
  RenderedRecord next(std::size_t width) {
    const RenderedRecord record{text_.substr(0, width), text_[width] == RecordText::all_fit};
    text_.remove_prefix(width + 1);
    return record;
  }

 private:
  std::string_view text_;
};

}  // namespace textio
