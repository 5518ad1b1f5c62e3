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

}  // namespace

SummaryLock::SummaryLock(const std::filesystem::path& summary_path, int unit)
    : path_(summary_path.string() + ".lock") {
  while (true) {
    textio::FileDescriptor file(
        ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0) return;
    switch (textio::lock_exclusively(file.get())) {
      case textio::LockOutcome::HeldElsewhere:
        throw textio::IoFailure(textio::Diagnostic::FileInUse, unit,
                                textio::full_path(summary_path.string()));
      case textio::LockOutcome::Unavailable:
        ::unlink(path_.c_str());
        return;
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
