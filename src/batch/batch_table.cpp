#include "batch/batch_table.h"

#include <algorithm>
#include <cstdint>

#include "batch/read_once.h"
#include "records/run_files.h"
#include "textio/channel_file.h"
#include "textio/io_failure.h"

namespace batch {
namespace {

// Where the reading of `text`, the bytes read so far, stopped: the place a table read
// record by record names when its file cannot be read further.
textio::InputLocation end_of(const std::string& text) {
  const std::size_t line_start = text.rfind('\n') + 1;  // 0 when there is no line feed
  return {static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')) + 1,
          text.size() - line_start + 1,
          {},
          false};
}

}  // namespace

DigestedTable read_table(const std::string& path) {
  const std::string full_path = textio::full_path(path);
  std::string text;
  std::string sha256;
  try {
    sha256 = read_digesting(full_path, records::table_unit,
                            [&text](std::string_view bytes) { text.append(bytes); });
  } catch (const textio::IoFailure& failure) {
    if (failure.number() != static_cast<int>(textio::Diagnostic::ReadError)) throw;
    throw textio::IoFailure(textio::Diagnostic::ReadError, records::table_unit, full_path,
                            end_of(text));
  }
  return {capture::NuclideTable::from_text(std::move(text), full_path), std::move(sha256)};
}

}  // namespace batch
