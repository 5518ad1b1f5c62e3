// Linked into a build of the program (with --wrap for each call below), a process that
// kills itself with SIGKILL right after its Nth call to write, pwrite or ftruncate,
// N taken from CAPTURE_KILLED_AT_CALL: a kill that lands exactly between two system
// calls, where a signal from outside would only land by chance.

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

extern "C" {
ssize_t __real_write(int fd, const void* data, size_t size);
ssize_t __real_pwrite(int fd, const void* data, size_t size, off_t offset);
int __real_ftruncate(int fd, off_t length);
}

namespace {

std::atomic<long> calls{0};

template <class Result>
Result killed_after(Result result) {
  static const long kill_at = [] {
    const char* n = std::getenv("CAPTURE_KILLED_AT_CALL");
    return n == nullptr ? 0L : std::atol(n);
  }();
  if (++calls == kill_at) ::raise(SIGKILL);
  return result;
}

}  // namespace

extern "C" {
ssize_t __wrap_write(int fd, const void* data, size_t size) {
  return killed_after(__real_write(fd, data, size));
}
ssize_t __wrap_pwrite(int fd, const void* data, size_t size, off_t offset) {
  return killed_after(__real_pwrite(fd, data, size, offset));
}
int __wrap_ftruncate(int fd, off_t length) { return killed_after(__real_ftruncate(fd, length)); }
}
