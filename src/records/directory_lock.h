#pragma once
// One run at a time in a directory: an exclusive advisory lock on the directory itself,
// whichever of the files there the run writes.

#include <string>

#include "textio/channel_file.h"

namespace records {

class DirectoryLock {
 public:
  // Locks `directory` until the lock is destroyed. When another run holds it, the run
  // ends at once with diagnostic 75 on channel `unit`, naming `file`. A directory that
  // cannot be opened or a file system without locks leaves the run unguarded; what it
  // writes then fails or succeeds on its own.
  DirectoryLock(const std::string& directory, int unit, const std::string& file);

 private:
  textio::FileDescriptor directory_;
};

// The directory of a file named relative to the working directory, or absolute.
std::string directory_of(const std::string& file);

}  // namespace records
