#pragma once
// Records rendered ahead into memory, on any thread, to be written to their channel
// later, record by record, in order.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "textio/output_channel.h"

namespace textio {

// Fixed-field records (write_fixed_fields) one after the other in `text`, each followed by
// the end of a record when all of its fields fit, or by misfit_end, as long, when one did
// not, so that its diagnostic can follow it when it is written. Records that all fit are
// then handed to their channel as they stand.
class RecordText {
 public:
  explicit RecordText(std::string& text) : text_(text) {}

  std::string& scratch() { return scratch_; }
  void write_record(std::string_view characters) {
    text_ += characters;
    text_ += record_end;
  }
  // Called right after the record whose field did not fit.
  void report_conversion_error() {
    std::copy(misfit_end.begin(), misfit_end.end(),
              text_.end() - static_cast<std::ptrdiff_t>(misfit_end.size()));
  }
  // A record of `width` characters rendered in place by `render(columns)`, which says
  // whether all of its fields fit.
  template <class Render>
  void write_rendered(std::size_t width, Render render) {
    const std::size_t start = text_.size();
    text_.resize(start + width + record_end.size());
    const std::string_view end = render(text_.data() + start) ? record_end : misfit_end;
    std::copy(end.begin(), end.end(), text_.begin() + static_cast<std::ptrdiff_t>(start + width));
  }

  static constexpr std::string_view misfit_end{"\r\0", 2};
  static_assert(misfit_end.size() == record_end.size());

 private:
  std::string& text_;
  std::string scratch_;
};

// Reads the records of a RecordText's text in the order they were written.
class RecordTextReader {
 public:
  explicit RecordTextReader(std::string_view text) : text_(text) {}

  // Writes the next `count` records, of `width` characters each, to `channel`, each with
  // its diagnostic where a field did not fit.
  void write_to(OutputChannel& channel, std::size_t width, std::size_t count) {
    const std::size_t size = width + record_end.size();
    const std::string_view records = text_.substr(0, count * size);
    text_.remove_prefix(records.size());
    bool all_fit = true;
    for (std::size_t end = width; end < records.size(); end += size) {
      all_fit = all_fit && records[end + 1] == record_end[1];
    }
    if (all_fit) {
      channel.write_records(records, size);
      return;
    }
    for (std::size_t start = 0; start < records.size(); start += size) {
      channel.write_record(records.substr(start, width));
      if (records[start + width + 1] != record_end[1]) channel.report_conversion_error();
    }
  }

 private:
  std::string_view text_;
};

}  // namespace textio
