#pragma once
// The one reading and writing of comma-separated text: the batch's summaries and journal,
// measured cross sections, the band's calibration, the table tool's deformation table. A
// field may stand in double quotes, which hold commas and line ends, a doubled quote
// standing for one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textio {

// A field of a record, its quotes removed, and the column (from 1) of its first
// character in the record (behind the opening quote of a quoted field).
struct CsvField {
  std::string text;
  std::size_t column;
};

// The fields of one record, given without its line end.
std::vector<CsvField> csv_fields(std::string_view record);

// The records of a text whose records end with CR LF, without their ends; a CR LF inside
// quotes belongs to its field. Nothing when the text does not end with a whole record
// (a file cut short).
std::optional<std::vector<std::string_view>> csv_records(std::string_view text);

// A table of one record a line, each line ended by a line feed, as scripts write them: the
// fields of its header, and its rows, each with the number (from 1) of its line. A text
// that is no such table says where and why instead.
struct CsvTable {
  struct Row {
    std::size_t line;
    std::vector<std::string> fields;
  };
  std::vector<std::string> header;
  std::vector<Row> rows;
  std::size_t lines = 0;
  // The line (from 1) where the text is no such table, and what is wrong there: an empty
  // text has no header, a text cut short does not end its last line, and each row has as
  // many fields as the header. Empty for a table.
  std::size_t fault_line = 0;
  std::string fault;
};
CsvTable csv_table(std::string_view text);

// A field as a record holds it: as it stands, or in double quotes (inner quotes doubled)
// when it holds a comma, a quote, a line end or a blank at either end.
std::string csv_field(std::string_view text);

}  // namespace textio
