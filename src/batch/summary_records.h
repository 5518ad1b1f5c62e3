#pragma once
// Reading back summary files: records and the few fields a batch itself needs. Rows
// are otherwise kept whole, so that columns can be added without touching this.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

// A summary file's records and fields are read as textio/csv.h reads them.

// The line number that begins a row, or nothing when the first field is not one.
std::optional<int> row_line_number(std::string_view row);

// Whether a row's `end` field (the third) reports an error.
bool row_is_error(std::string_view row);

}  // namespace batch
