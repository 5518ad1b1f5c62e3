/*
 * Gives the fuzz targets one scratch directory per process, made on first use under /dev/shm when
 * it exists or else under the system temporary directory, and removed at exit. Whole-file reads
 * and writes loop over partial read and write calls, and memory files serve as reusable byte sinks
 * that take_memory_file drains and resets. Each failing system call goes through require, which
 * prints the failed check and aborts.
 */
#include "scratch_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzzing {
namespace {

// In memory where the machine has it: a disk file system may flush every rewritten file.
std::filesystem::path scratch_parent() {
  std::error_code ignored;
  // The error_code overload reports a failed check as false instead of throwing, so the temporary
  // directory is used instead.
  if (std::filesystem::is_directory("/dev/shm", ignored)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

std::string make_scratch_directory() {
  std::string pattern = (scratch_parent() / "capture-fuzz-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern then names the directory it created.
  require(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  // A lambda passed to atexit cannot capture, so the path goes through a static string.
  static std::string removed_at_exit;
  removed_at_exit = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(removed_at_exit, ignored);
  });
  return pattern;
}

void write_fully(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    // A zero or negative return stops the harness; a partial write only advances the remaining
    // content.
    require(n > 0, "write to a scratch file");
    content.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string read_fully(int fd) {
  std::string content;
  char buffer[65536];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
    content.append(buffer, static_cast<std::size_t>(n));
  // The loop ends at end of file (0) or on an error (-1); only the first is accepted.
  require(n == 0, "read of a scratch file");
  return content;
}

}  // namespace

const std::string& scratch_directory() {
  static const std::string directory = make_scratch_directory();
  return directory;
}

void write_whole_file(const std::string& path, std::string_view content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  require(fd >= 0, "open a scratch file for writing");
  write_fully(fd, content);
  ::close(fd);
}

std::string read_whole_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  require(fd >= 0, "open a scratch file for reading");
  std::string content = read_fully(fd);
  ::close(fd);
  return content;
}

int memory_file(const char* name) {
  const int fd = ::memfd_create(name, MFD_CLOEXEC);
  require(fd >= 0, "memfd_create");
  return fd;
}

std::string take_memory_file(int fd) {
  // Writes leave the offset at the end, so reading starts over from zero.
  require(::lseek(fd, 0, SEEK_SET) == 0, "rewind a memory file");
  std::string content = read_fully(fd);
  // Truncating and rewinding lets the next writer start at offset zero with no stale bytes left
  // over.
  require(::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0, "empty a memory file");
  return content;
}

void require(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace fuzzing
