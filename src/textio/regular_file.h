#pragma once
// Reading back a file that the program itself writes (a batch's summary, its journal, a
// shard's summary): a regular file of records, read whole, each record bounded.

#include <optional>
#include <string>

namespace textio {

// The content of the file at `path` (a full path), or nothing when there is none. The
// file is opened without blocking and must be a regular file: a named pipe, a device or
// a directory planted under its name ends the run with diagnostic 30 before anything of
// it is read. A record (the text up to a line feed) longer than max_record_length ends
// it with 66, located at that record; a failed read with 39. Diagnostics are on `unit`.
std::optional<std::string> read_regular_file(const std::string& path, int unit);

// The same for an input that may be a pipe or a device as well (a table tool's input,
// `<(…)`): opened as it is, read to its end, each record bounded.
std::optional<std::string> read_bounded_file(const std::string& path, int unit);

}  // namespace textio
