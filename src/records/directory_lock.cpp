/*
 * Takes an exclusive lock on a directory's own descriptor for as long as a DirectoryLock lives, so
 * one lock covers every file a run writes there.
 */
#include "records/directory_lock.h"

#include <fcntl.h>

#include <filesystem>

#include "textio/io_failure.h"

namespace records {

DirectoryLock::DirectoryLock(const std::string& directory, int unit, const std::string& file)
    : directory_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  // A directory that cannot be opened leaves the run unguarded instead of failing it.
  if (directory_.get() < 0) return;
  if (textio::lock_exclusively(directory_.get()) == textio::LockOutcome::HeldElsewhere) {
    throw textio::IoFailure(textio::Diagnostic::FileInUse, unit, textio::full_path(file));
  }
}

std::string directory_of(const std::string& file) {
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  // A bare file name has an empty parent, so "." stands for the working directory.
  return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace records
