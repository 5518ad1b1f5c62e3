#pragma once
// What input and output channels share: naming their file and opening it.

#include <string>
#include <string_view>

namespace textio {

// The full path shown in diagnostics: the name as given, prefixed by the working
// directory when it is relative.
std::string full_path(std::string_view name);

// Opens `path` with `flags`, with O_CREAT creating a missing file empty. A failure ends
// the run with diagnostic 9 (access denied) or 30 (any other).
int open_channel_file(const std::string& path, int flags, int unit);

// What came of asking for an exclusive advisory lock (flock) without waiting.
enum class LockOutcome {
  Taken,          // held until the descriptor is closed
  HeldElsewhere,  // another open file description holds it
  Unavailable,    // the file system offers no locks, or the file takes none
};
LockOutcome lock_exclusively(int fd);

// A descriptor that closes itself when it owns it (a file), or borrows it (the
// console). A moved-from descriptor holds none.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1, bool owned = true) : fd_(fd), owned_(owned) {}
  FileDescriptor(FileDescriptor&& other) noexcept
      : owned_(other.owned_) { fd_ = other.release(); }
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  int release();
  // Closes now (an owned one); false when the system reports a failure.
  bool close();

 private:
  int fd_;
  bool owned_;
};

}  // namespace textio
