#pragma once
// A plain free-form reader over a whole text in memory, written straight from the
// reading rules with none of the channel's fast paths: the text cut into records at its
// line feeds, each record split into items at its separators, each value checked
// against the number grammar and converted by the C library's strtod. The tests and
// the fuzz target hold the channel's reader against it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace plain_reading {

// One value item (no separators in it): its value, or the diagnostic it raises (59
// for a character that cannot stand in a number, 64 for anything else that does not
// convert, overflow included).
struct Conversion {
  double value = 0.0;
  int diagnostic = 0;
};
Conversion convert_item(std::string_view item);

// How a read ended: 0 when it filled its targets or met a slash, else its diagnostic
// and where it failed, as an IoFailure's location holds it.
struct ReadOutcome {
  int diagnostic = 0;
  std::uint64_t line = 0;
  std::uint64_t column = 0;
  std::string text;
  bool text_cut = false;

  bool operator==(const ReadOutcome&) const = default;
};

class PlainReader {
 public:
  // `console`: a line holding nothing but Ctrl-Z ends the input.
  PlainReader(std::string text, bool console);

  // One free-form read into `targets`, starting with a new record.
  ReadOutcome read(std::span<double> targets);
  bool at_end_of_file() const { return end_of_file_ || next_line_ >= text_.size(); }
  void rewind();

 private:
  // The next record without its line end, with its line and its offset in the text;
  // false at the end of the input.
  bool next_record();
  ReadOutcome end_of_input() const;
  ReadOutcome failure(int diagnostic, std::size_t item_start, std::string_view item) const;

  std::string text_;
  bool console_;
  bool end_of_file_ = false;
  std::size_t next_line_ = 0;       // offset of the line behind the current record
  std::uint64_t lines_passed_ = 0;  // line feeds passed
  std::string_view record_;         // the current record
  std::uint64_t record_line_ = 0;
};

}  // namespace plain_reading
