#pragma once
// Sequential text output channels and the two ways of writing a record to them.

#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>

#include "textio/channel_file.h"
#include "textio/field_rendering.h"
#include "textio/record_layout.h"
#include "textio/registry.h"

namespace textio {

// The end of every record in a file or on the console.
inline constexpr std::string_view record_end = "\r\n";

inline constexpr int console_output_unit = unit::console_output;

class OutputChannel {
 public:
  // Connects `name` (relative to the working directory), creating a missing file
  // empty. Its content stays until the first record is written, which replaces it.
  static OutputChannel open_file(int unit, std::string_view name, int diagnostic_fd = 2);
  // How a file written under a temporary name replaces the earlier one.
  enum class Replacement {
    // Only once closed, and durably: closing puts the file, then its new name, on the
    // disk (fsync) before it returns. A writer that fails leaves the earlier file.
    Durable,
    // When closed, and also when its writer fails, with what was written; the disk
    // gets it when the system writes it back.
    Always,
  };
  // Writes `name` as a new file "<name>.partial", created exclusively and never through
  // a symbolic link (a stale one is removed first), and renames it to `name`, replacing
  // whatever was there, a link included, without following it; as in place, a file that
  // receives no record (and is not discarded) keeps its earlier content. A killed writer
  // leaves the earlier file and the temporary one. Diagnostics name `name`.
  static OutputChannel replacing(int unit, std::string_view name, Replacement replacement,
                                 int diagnostic_fd = 2);
  // The console output; the descriptor is borrowed, and every record reaches it at once.
  static OutputChannel console(int fd = 1, std::string device = "/dev/stdout",
                               int diagnostic_fd = 2);
  // Records kept in `content` in place of a file named `name`, so that a whole run can be
  // checked without touching the disk: `content` is the file's earlier content, replaced
  // by the first record as a file's is. It takes at most `capacity` bytes; a write beyond
  // them puts what fits and fails (38), as a file that reaches its size limit does.
  // `content` must outlive the channel.
  static OutputChannel in_memory(int unit, std::string name, std::string& content,
                                 std::size_t capacity, int diagnostic_fd = 2);

  OutputChannel(OutputChannel&&) noexcept = default;
  // No assignment: it would drop the records still pending in the assigned channel.
  OutputChannel& operator=(OutputChannel&&) = delete;
  // Flushes what is left, ignoring failures: used when a run ends by a failure.
  ~OutputChannel();

  int unit() const { return unit_; }
  const std::string& file_name() const { return file_name_; }


  // Empties the file now rather than at its first record, so that it ends empty even when
  // it receives none (a regular file; any other is left as it is). A failure ends the run (38).
  void discard_earlier_content();

  // Writes one record: its characters, then CR LF. A failure ends the run (38).
  void write_record(std::string_view characters);
  // Writes whole records at once: `records` holds records of `record_size` bytes, each
  // ending with record_end. Everything happens as if each were given to write_record,
  // the hand-overs to the system included.
  void write_records(std::string_view records, std::size_t record_size);
  // Writes an output conversion diagnostic (63) naming this channel; the run goes on.
  void report_conversion_error() const;
  // Hands every record written so far to the operating system, so that a later failure
  // loses none of them; a failure ends the run (38).
  void flush();
  // Puts every record into the file and closes it (and, for a replacing channel, renames
  // it into place); a failure ends the run (38).
  void close();

  // The record buffer, reused from record to record.
  std::string& scratch() { return scratch_; }

 private:
  OutputChannel(int unit, std::string file_name, FileDescriptor file, bool flush_each_record,
                int diagnostic_fd);
  [[noreturn]] void fail_write() const;
  // Hands `data` to the file or the memory; false when not all of it was taken.
  bool write_out(std::string_view data);
  // Replaces the earlier content by `first_record`, which ends with record_end.
  void begin_replacing(std::string_view first_record);
  // The size of a file written in place, which its first record cuts; none for a channel
  // that cuts no file (not a regular file, a replacing channel's new file, memory).
  std::optional<off_t> size_to_cut() const;
  // Whether a replacing channel's file takes the place of the one under its name.
  bool replaces_earlier_file() const;

  int unit_;
  std::string file_name_;
  FileDescriptor file_;
  bool flush_each_record_;
  int diagnostic_fd_;
  bool truncate_pending_ = true;  // no record written yet
  std::string temporary_;  // a replacing channel's file until it closes
  Replacement replacement_ = Replacement::Always;
  std::string* memory_ = nullptr;  // an in-memory channel's content, in place of the file
  std::size_t memory_capacity_ = 0;
  std::string pending_;  // records not yet handed to the system
  std::string scratch_;
};

// Writes `text` to the standard output as it is; a failure ends the run with diagnostic
// 38 on the console's channel.
void write_standard_output(std::string_view text);

// A free-form item: a 16-bit integer (empty when the value has no 16-bit form, which
// prints as asterisks) or a text copied unchanged.
struct Int16Item {
  std::optional<std::int16_t> value;
};
using FreeFormItem = std::variant<Int16Item, std::string_view>;

// One free-form record. An empty list writes a record holding one blank.
void write_free_form(OutputChannel& channel, std::initializer_list<FreeFormItem> items);

namespace detail {

// Each element is rendered over its own columns, starting at `column`, taking its values
// from `values` at `next`; false when a field did not fit.
inline bool render_element(char*& column, const layout::BlankColumns& blank, const double*,
                           std::size_t&) {
  column = std::fill_n(column, blank.width, ' ');
  return true;
}
inline bool render_element(char*& column, const layout::QuotedText& text, const double*,
                           std::size_t&) {
  column = std::copy(text.text.begin(), text.text.end(), column);
  return true;
}
template <int N>
bool render_element(char*& column, const layout::FixedFields<N>& fixed, const double* values,
                    std::size_t& next) {
  bool fits = true;
  for (int field = 0; field < N; ++field, column += fixed.width) {
    fits &= render_fixed(column, values[next++], fixed.width, fixed.digits);
  }
  return fits;
}
inline bool render_element(char*& column, const layout::ExponentField& exponent,
                           const double* values, std::size_t& next) {
  const bool fits = render_exponent(column, values[next++], exponent.width, exponent.digits);
  column += exponent.width;
  return fits;
}
inline bool render_element(char*& column, const layout::IntegerField& integer, const double* values,
                           std::size_t& next) {
  // Every 32-bit integer is exact as a double.
  const bool fits =
      render_integer(column, static_cast<std::int32_t>(values[next++]), integer.width);
  column += integer.width;
  return fits;
}

constexpr std::size_t element_width(const layout::BlankColumns& blank) {
  return static_cast<std::size_t>(blank.width);
}
constexpr std::size_t element_width(const layout::QuotedText& text) {
  return text.text.size();
}
template <int N>
constexpr std::size_t element_width(const layout::FixedFields<N>& fixed) {
  return static_cast<std::size_t>(N * fixed.width);
}
constexpr std::size_t element_width(const layout::ExponentField& exponent) {
  return static_cast<std::size_t>(exponent.width);
}
constexpr std::size_t element_width(const layout::IntegerField& integer) {
  return static_cast<std::size_t>(integer.width);
}

}  // namespace detail

// The columns of a record of `layout`.
template <class... Elements>
constexpr std::size_t record_width(const RecordLayout<Elements...>& layout) {
  return std::apply(
      [](const auto&... element) {
        return (std::size_t{0} + ... + detail::element_width(element));
      },
      layout.elements());
}

// The columns of one fixed-field record of `layout` and its values, from `columns` on
// (record_width(layout) of them). The values must match the layout's fields in number
// and type (double for Fw.d and Ew.d, std::int32_t for Iw). A value too wide for its
// field becomes asterisks, and the result is false.
template <class... Elements, class... Values>
bool render_fields(char* columns, const RecordLayout<Elements...>& layout,
                   const Values&... values) {
  static_assert(
      std::is_same_v<std::tuple<Values...>, typename RecordLayout<Elements...>::ValueTypes>,
      "the values must match the fields of the layout in number and type");
  const double numbers[] = {static_cast<double>(values)..., 0.0};
  std::size_t next = 0;
  bool all_fit = true;
  std::apply(
      [&](const auto&... element) {
        ((all_fit &= detail::render_element(columns, element, numbers, next)), ...);
      },
      layout.elements());
  return all_fit;
}

// One fixed-field record of `layout` and its values (as render_fields takes them); a
// diagnostic 63 follows a record with a value too wide for its field. `target` is an
// OutputChannel, or anything with its scratch(), write_record() and
// report_conversion_error(), such as a RecordText.
template <class Target, class... Elements, class... Values>
void write_fixed_fields(Target& target, const RecordLayout<Elements...>& layout,
                        const Values&... values) {
  std::string& record = target.scratch();
  record.resize(record_width(layout));
  const bool all_fit = render_fields(record.data(), layout, values...);
  target.write_record(record);
  if (!all_fit) target.report_conversion_error();
}

// Truncation toward zero into 16 bits; empty when out of range or not a number.
std::optional<std::int16_t> truncate_to_int16(double x);

}  // namespace textio
