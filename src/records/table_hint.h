#pragma once
// The line that helps a user whose run found no nuclide table.

#include <optional>
#include <string>

#include "capture/error.h"

namespace records {

// After a failure on the table's channel whose file is missing or empty (a first run in
// a new directory creates the table empty and ends at its first read), the line for the
// standard error stream that says how to write a table; nothing after any other failure.
std::optional<std::string> missing_table_hint(const capture::Error& failure);

}  // namespace records
