#pragma once
// Records rendered ahead into memory, on any thread, to be written to their channel
// later, record by record, in order.

#include <string>
#include <string_view>

namespace textio {

// Fixed-field records (write_fixed_fields) one after the other in `text`, without line
// ends. Every record of a layout has the same width, so the records are found again by
// their position; a record whose field did not fit is the one that holds asterisks (no
// value renders to one otherwise), so its diagnostic can follow it when it is written.
class RecordText {
 public:
  explicit RecordText(std::string& text) : text_(text) {}

  std::string& scratch() { return scratch_; }
  void write_record(std::string_view characters) { text_ += characters; }
  // The record's asterisks tell: nothing to note now.
  void report_conversion_error() const {}

 private:
  std::string& text_;
  std::string scratch_;
};

// Whether a rendered record holds a field that did not fit.
inline bool has_starred_field(std::string_view record) {
  return record.find('*') != std::string_view::npos;
}

}  // namespace textio
