#include "batch/scratch_file.h"

#include <unistd.h>

#include <cerrno>

#include "textio/io_failure.h"

namespace batch {
namespace {

constexpr const char* scratch_name = "(temporary file)";

}  // namespace

// std::tmpfile makes a file that the C library removes once it is closed. The unique_ptr closes it
// through fclose when the ScratchFile goes.
ScratchFile::ScratchFile(int unit) : unit_(unit), file_(std::tmpfile(), &std::fclose) {
  if (!file_) throw textio::IoFailure(textio::Diagnostic::OpenFailure, unit, scratch_name);
}

int ScratchFile::descriptor() const { return fileno(file_.get()); }

void ScratchFile::write(std::string_view bytes) {
  // write may take fewer bytes than asked, so the loop sends the rest. EINTR is retried, and a
  // zero-byte write counts as a failure so the loop cannot spin.
  while (!bytes.empty()) {
    const ssize_t n = ::write(descriptor(), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw textio::IoFailure(textio::Diagnostic::WriteError, unit_, scratch_name);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

int ScratchFile::rewound() const {
  ::lseek(descriptor(), 0, SEEK_SET);
  return descriptor();
}

}  // namespace batch
