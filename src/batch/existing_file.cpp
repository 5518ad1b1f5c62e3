/*
 * Throws an open failure naming the full path only when the check succeeds and finds nothing
 * there.
 */
#include "batch/existing_file.h"

#include <filesystem>

#include "textio/channel_file.h"
#include "textio/io_failure.h"

namespace batch {

void require_existing_file(const std::string& path, int unit) {
  std::error_code error;
  if (!std::filesystem::exists(path, error) && !error) {
    throw textio::IoFailure(textio::Diagnostic::OpenFailure, unit, textio::full_path(path));
  }
}

}  // namespace batch
