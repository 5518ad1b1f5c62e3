/*
 * Builds the hint line for a failed read or open of the nuclide table, given only when that file
 * is absent or holds no bytes; every other failure, channel or file state yields nothing.
 */
#include "records/table_hint.h"

#include <filesystem>
#include <system_error>

#include "records/run_files.h"
#include "textio/io_failure.h"

namespace records {

std::optional<std::string> missing_table_hint(const capture::Error& failure) {
  const auto* io = dynamic_cast<const textio::IoFailure*>(&failure);
  if (io == nullptr || io->unit() != table_unit) return std::nullopt;
  const int number = failure.number();
  if (number != static_cast<int>(textio::Diagnostic::EndOfFile) &&
      number != static_cast<int>(textio::Diagnostic::OpenFailure)) {
    return std::nullopt;
  }
  namespace fs = std::filesystem;
  std::error_code error;
  // With `error` passed, status throws nothing: a path that does not exist comes back as
  // not_found, and other failures as a type neither test below accepts.
  const fs::file_status status = fs::status(io->file(), error);
  const bool missing = status.type() == fs::file_type::not_found;
  const bool empty = fs::is_regular_file(status) && fs::file_size(io->file(), error) == 0 && !error;
  if (!missing && !empty) return std::nullopt;
  return "capture: hint: no nuclide table in " + io->file() +
         "; write the default one with: make_nuclide_table " + io->file();
}

}  // namespace records
