#include "batch/read_once.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "batch/sha256.h"
#include "textio/channel_file.h"
#include "textio/input_channel.h"
#include "textio/io_failure.h"

namespace batch {

// Reads the input to its end in fixed-size blocks. Each block goes first into the digest and then
// to `take` before the next read, so the digest and the copy cover the same bytes in the same
// order.
std::string read_digesting(const std::string& path, int unit,
                           const std::function<void(std::string_view)>& take) {
  const textio::FileDescriptor file(textio::open_channel_file(path, O_RDONLY, unit));
  Sha256 digest;
  std::vector<char> block(textio::default_read_size);
  for (;;) {
    const ssize_t n = ::read(file.get(), block.data(), block.size());
    // An interrupted read is tried again. Any other failure is a ReadError on `unit`.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw textio::IoFailure(textio::Diagnostic::ReadError, unit, path);
    // A read of zero bytes is the end. For a pipe, that comes only once its writer closes it.
    if (n == 0) break;
    const std::string_view bytes(block.data(), static_cast<std::size_t>(n));
    digest.update(bytes);
    take(bytes);
  }
  return digest.hex_digest();
}

}  // namespace batch
