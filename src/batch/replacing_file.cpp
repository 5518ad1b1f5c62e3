/*
 * Writes through an OutputChannel opened on the ".partial" name, then renames that file over the
 * real path on commit. Every IoFailure raised on the partial file is thrown again naming the real
 * path, so diagnostics never show the temporary name. All records must be written before commit,
 * which closes the channel.
 */
#include "batch/replacing_file.h"

#include <cstdio>

#include "textio/channel_file.h"
#include "textio/io_failure.h"

namespace batch {
namespace {

// A failure on the temporary file, told as one on the file it stands for.
[[noreturn]] void rethrow_as(const textio::IoFailure& failure, const std::filesystem::path& path) {
  // Keeps the diagnostic number and the unit, changing only the file name.
  throw textio::IoFailure(static_cast<textio::Diagnostic>(failure.number()), failure.unit(),
                          textio::full_path(path.string()));
}

textio::OutputChannel open_partial(const std::filesystem::path& path, int unit, int diagnostic_fd) {
  try {
    return textio::OutputChannel::open_file(unit, partial_path(path).string(), diagnostic_fd);
  } catch (const textio::IoFailure& failure) {
    rethrow_as(failure, path);
  }
}

}  // namespace

std::filesystem::path partial_path(const std::filesystem::path& path) {
  std::filesystem::path partial = path;
  // Appends to the last path component, so "out/summary.csv" becomes "out/summary.csv.partial" in
  // the same directory, and the rename stays within one file system.
  partial += ".partial";
  return partial;
}

ReplacingFile::ReplacingFile(const std::filesystem::path& path, int unit, int diagnostic_fd)
    : path_(path),
      partial_(partial_path(path)),
      channel_(open_partial(path, unit, diagnostic_fd)) {}

template <class Action>
void ReplacingFile::as_final_file(Action action) {
  try {
    action();
  } catch (const textio::IoFailure& failure) {
    rethrow_as(failure, path_);
  }
}

void ReplacingFile::write_record(std::string_view characters) {
  as_final_file([&] { channel_.write_record(characters); });
}

void ReplacingFile::commit() {
  as_final_file([&] { channel_.close(); });
  // std::rename replaces an existing destination in one step, so a reader finds either the earlier
  // file or the new one. A failed rename leaves the ".partial" file behind and reports a
  // WriteError on the final path.
  if (std::rename(partial_.c_str(), path_.c_str()) != 0) {
    throw textio::IoFailure(textio::Diagnostic::WriteError, channel_.unit(),
                            textio::full_path(path_.string()));
  }
}

}  // namespace batch
