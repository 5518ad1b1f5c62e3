#include "batch/summary_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "textio/io_failure.h"

namespace batch {
namespace {

// Whether `fd` is still the file at `path`: a batch that ends removes its lock file,
// and a lock taken on a file removed meanwhile guards nothing.
bool still_named(int fd, const std::filesystem::path& path) {
  struct stat open_file {}, named {};
  return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

// A lock that cannot be taken guards nothing: a link or a directory planted under the
// lock's name, or a file system without locks, would let a second batch write the same
// summary. So the batch is refused rather than run unguarded.
[[noreturn]] void refuse(const std::filesystem::path& lock_path, int unit) {
  throw textio::IoFailure(textio::Diagnostic::LockUnavailable, unit,
                          textio::full_path(lock_path.string()));
}

}  // namespace

SummaryLock::SummaryLock(const std::filesystem::path& summary_path, int unit)
    : path_(summary_path.string() + ".lock") {
  while (true) {
    textio::FileDescriptor file(
        ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
      refuse(path_, unit);
    }
    switch (textio::lock_exclusively(file.get())) {
      case textio::LockOutcome::HeldElsewhere:
        throw textio::IoFailure(textio::Diagnostic::FileInUse, unit,
                                textio::full_path(summary_path.string()));
      case textio::LockOutcome::Unavailable:
        refuse(path_, unit);
      case textio::LockOutcome::Taken:
        if (!still_named(file.get(), path_)) continue;
        file_ = std::move(file);
        return;
    }
  }
}

SummaryLock::~SummaryLock() {
  if (file_.get() >= 0) ::unlink(path_.c_str());
}

}  // namespace batch
