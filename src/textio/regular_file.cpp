/*
 * Reads a file whole into one string and checks, as the bytes arrive, that no record (the text
 * between line feeds) is longer than max_record_length. open_for_reading turns a missing file into
 * an empty result and any other open failure into diagnostic 9 or 30. read_regular_file also
 * demands a regular file, checked with fstat before anything is read, while read_bounded_file
 * reads whatever it opens. read_records keeps record_start across blocks, so a record split over
 * two reads is measured whole.
 */
#include "textio/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "textio/channel_file.h"
#include "textio/input_channel.h"
#include "textio/io_failure.h"

namespace textio {

namespace {

// Reads `file` to its end, each record bounded by max_record_length.
std::string read_records(const FileDescriptor& file, const std::string& path, int unit) {
  std::string text;
  // Counts records from 1, so a failure is located at the record being read.
  std::uint64_t line = 1;
  std::size_t record_start = 0;  // of the record being read
  char block[1 << 16];
  for (;;) {
    const ssize_t n = ::read(file.get(), block, sizeof block);
    // A read interrupted by a signal is retried, not reported.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw IoFailure(Diagnostic::ReadError, unit, path, {line, 1, {}, false});
    if (n == 0) break;
    // Only the bytes just appended are searched for feeds; record_start may still point into
    // earlier blocks.
    const std::size_t scanned = text.size();
    text.append(block, static_cast<std::size_t>(n));
    for (std::size_t at = scanned;; ++line) {
      const auto* feed =
          static_cast<const char*>(std::memchr(text.data() + at, '\n', text.size() - at));
      const std::size_t end =
          feed == nullptr ? text.size() : static_cast<std::size_t>(feed - text.data());
      // Checked before the feed test as well, so an over-long record with no feed yet, or a last
      // record without one, fails as soon as the held text exceeds the limit.
      if (end - record_start > max_record_length) {
        // The diagnostic quotes at most located_text_length characters of the record.
        const std::size_t shown = std::min(end - record_start, located_text_length);
        throw IoFailure(Diagnostic::RecordTooLong, unit, path,
                        {line, 1, text.substr(record_start, shown), true});
      }
      if (feed == nullptr) break;
      at = record_start = end + 1;
    }
  }
  return text;
}

// Opens `path` for reading with `flags`; nothing when there is no such file.
std::optional<FileDescriptor> open_for_reading(const std::string& path, int flags, int unit) {
  // With O_NONBLOCK from read_regular_file, opening a named pipe that has no writer returns at
  // once, so the fstat check can refuse it.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags));
  if (file.get() >= 0) return file;
  if (errno == ENOENT) return std::nullopt;
  throw IoFailure(errno == EACCES ? Diagnostic::PermissionDenied : Diagnostic::OpenFailure, unit,
                  path);
}

}  // namespace

std::optional<std::string> read_regular_file(const std::string& path, int unit) {
  const std::optional<FileDescriptor> file = open_for_reading(path, O_NONBLOCK, unit);
  if (!file) return std::nullopt;
  struct stat status {};
  if (::fstat(file->get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    throw IoFailure(Diagnostic::OpenFailure, unit, path);
  }
  return read_records(*file, path, unit);
}

std::optional<std::string> read_bounded_file(const std::string& path, int unit) {
  const std::optional<FileDescriptor> file = open_for_reading(path, 0, unit);
  if (!file) return std::nullopt;
  return read_records(*file, path, unit);
}

}  // namespace textio
