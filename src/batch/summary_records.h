#pragma once
// Reading back summary files: records and the few fields a batch itself needs. Rows
// are otherwise kept whole, so that columns can be added without touching this.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

// The records of a summary file without their CR LF ends. A CR LF inside double
// quotes belongs to its field. Nothing when the text does not end with a whole record
// (a file cut short).
std::optional<std::vector<std::string_view>> summary_records(std::string_view text);

// The fields of a record, unquoted.
std::vector<std::string> csv_fields(std::string_view record);

// The line number that begins a row, or nothing when the first field is not one.
std::optional<int> row_line_number(std::string_view row);

// Whether a row's `end` field (the third) names no end of capture::end_name: an error.
bool row_is_error(std::string_view row);

}  // namespace batch
