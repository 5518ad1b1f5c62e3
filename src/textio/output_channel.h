#pragma once
// Sequential text output channels and the two ways of writing a record to them.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "textio/channel_file.h"
#include "textio/record_layout.h"

namespace textio {

inline constexpr int console_output_unit = -1;

class OutputChannel {
 public:
  // Connects `name` (relative to the working directory), creating a missing file
  // empty. Its content stays until the first record is written, which replaces it.
  static OutputChannel open_file(int unit, std::string_view name, int diagnostic_fd = 2);
  // The console output; the descriptor is borrowed, and every record reaches it at once.
  static OutputChannel console(int fd = 1, std::string device = "/dev/stdout",
                               int diagnostic_fd = 2);

  OutputChannel(OutputChannel&&) noexcept = default;
  OutputChannel& operator=(OutputChannel&&) noexcept = default;
  // Flushes what is left, ignoring failures: used when a run ends by a failure.
  ~OutputChannel();

  int unit() const { return unit_; }
  const std::string& file_name() const { return file_name_; }

  // Writes one record: its characters, then CR LF. A failure ends the run (38).
  void write_record(std::string_view characters);
  // Writes an output conversion diagnostic (63) naming this channel; the run goes on.
  void report_conversion_error() const;
  // Puts every record into the file and closes it; a failure ends the run (38).
  void close();

  // The record buffer, reused from record to record.
  std::string& scratch() { return scratch_; }

 private:
  OutputChannel(int unit, std::string file_name, FileDescriptor file,
                bool flush_each_record, int diagnostic_fd);
  void flush();
  [[noreturn]] void fail_write() const;

  int unit_;
  std::string file_name_;
  FileDescriptor file_;
  bool flush_each_record_;
  int diagnostic_fd_;
  bool truncate_pending_ = true;
  std::string pending_;  // records not yet handed to the system
  std::string scratch_;
};

// A free-form item: a 16-bit integer (empty when the value has no 16-bit form, which
// prints as asterisks) or a text copied unchanged.
struct Int16Item {
  std::optional<std::int16_t> value;
};
using FreeFormItem = std::variant<Int16Item, std::string_view>;

// One free-form record. An empty list writes a record holding one blank.
void write_free_form(OutputChannel& channel, std::initializer_list<FreeFormItem> items);

// A value for a fixed field: a real for Fw.d and Ew.d, an integer for Iw.
using FieldValue = std::variant<double, std::int32_t>;

// One fixed-field record; a value too wide for its field becomes asterisks and a
// diagnostic 63 follows the record.
void write_fixed_fields(OutputChannel& channel, const RecordLayout& layout,
                        std::initializer_list<FieldValue> values);

// Truncation toward zero into 16 bits; empty when out of range or not a number.
std::optional<std::int16_t> truncate_to_int16(double x);

}  // namespace textio
