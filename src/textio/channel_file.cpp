/*
 * Channels over POSIX descriptors share these helpers: the absolute path that diagnostics show,
 * and opening a file, which retries on interrupts and turns a failure into an IoFailure. A
 * non-blocking flock is taken here, and a descriptor wrapper owns or borrows its number, handing
 * it off through release on move and close.
 */
#include "textio/channel_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "textio/io_failure.h"

namespace textio {

std::string full_path(std::string_view name) {
  if (!name.empty() && name.front() == '/') return std::string(name);
  std::vector<char> cwd(4096);
  // getcwd fails with ERANGE while the buffer is too small, so the buffer doubles from 4096 until
  // the path fits; any other failure returns the name unchanged.
  while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE) return std::string(name);
    cwd.resize(cwd.size() * 2);
  }
  std::string path(cwd.data());
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

int open_channel_file(const std::string& path, int flags, int unit) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const bool denied = errno == EACCES || errno == EPERM || errno == EROFS;
    throw IoFailure(denied ? Diagnostic::PermissionDenied : Diagnostic::OpenFailure, unit, path);
  }
  return fd;
}

LockOutcome lock_exclusively(int fd) {
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return LockOutcome::Taken;
  return errno == EWOULDBLOCK ? LockOutcome::HeldElsewhere : LockOutcome::Unavailable;
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    close();
    owned_ = other.owned_;
    fd_ = other.release();
  }
  return *this;
}

FileDescriptor::~FileDescriptor() { close(); }

int FileDescriptor::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool FileDescriptor::close() {
  if (fd_ < 0) return true;
  const int fd = release();
  if (!owned_) return true;
  const int result = ::close(fd);
  // An EINTR from close counts as closed: the descriptor was already released, so it is not
  // retried.
  return result == 0 || errno == EINTR;
}

}  // namespace textio
