#pragma once
// One writer per summary: a batch, or a merge, holds "<summary>.lock" beside the summary
// for as long as it writes the summary, its journal and the reaction directories.

#include <filesystem>

#include "textio/channel_file.h"

namespace batch {

class SummaryLock {
 public:
  // Takes the lock of the summary at `summary_path`. When another batch or merge holds
  // it, ends at once with diagnostic 75 on channel `unit`, naming the summary, before
  // anything is written. Where the lock file cannot be made or locked (a link or a
  // directory in its place, a file system without locks), ends at once with diagnostic
  // 76 on channel `unit`, naming the lock file: a batch never runs unguarded.
  SummaryLock(const std::filesystem::path& summary_path, int unit);
  // Removes the lock file, then lets the lock go.
  ~SummaryLock();
  SummaryLock(const SummaryLock&) = delete;
  SummaryLock& operator=(const SummaryLock&) = delete;

 private:
  std::filesystem::path path_;
  textio::FileDescriptor file_;
};

}  // namespace batch
