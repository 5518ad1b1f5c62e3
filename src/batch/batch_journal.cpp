#include "batch/batch_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "batch/replacing_file.h"
#include "textio/io_failure.h"

namespace batch {
namespace {

constexpr std::string_view record_end = "\r\n";

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::filesystem::path journal_path(const std::filesystem::path& summary_path) {
  std::filesystem::path path = summary_path;
  path += ".journal";
  return path;
}

BatchJournal::BatchJournal(const std::filesystem::path& summary_path, const ShardStamp& stamp,
                           const std::vector<std::string>& known_rows, int unit)
    : path_(journal_path(summary_path)), unit_(unit) {
  {
    ReplacingFile start(path_, unit);
    start.write_record(stamp_record(stamp));
    for (const std::string& row : known_rows) start.write_record(row);
    start.commit();
  }
  file_ = textio::FileDescriptor(
      textio::open_channel_file(textio::full_path(path_.string()), O_WRONLY | O_APPEND, unit));
}

void BatchJournal::add(std::string_view row) {
  std::string record(row);
  record += record_end;
  const std::lock_guard lock(mutex_);
  // One write: a reader never finds half a row but at the very end, where a process
  // killed while writing left it.
  if (!write_all(file_.get(), record)) {
    throw textio::IoFailure(textio::Diagnostic::WriteError, unit_,
                            textio::full_path(path_.string()));
  }
}

void BatchJournal::remove() {
  const std::lock_guard lock(mutex_);
  file_.close();
  std::error_code ignored;  // a journal left behind only lets --resume skip done work
  std::filesystem::remove(path_, ignored);
}

}  // namespace batch
