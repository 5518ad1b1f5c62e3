#pragma once
// An input of the batch read once, from a file or a pipe, while its digest is taken.

#include <functional>
#include <string>
#include <string_view>

namespace batch {

// Reads the file at `path` (a full path) to its end, once, so that a named pipe or a
// process substitution serves as well as a file: hands each block of bytes read to
// `take` and returns the SHA-256 digest of them all, as sha256sum prints it. A file that
// cannot be opened or read ends the batch with capture::Error on channel `unit`.
std::string read_digesting(const std::string& path, int unit,
                           const std::function<void(std::string_view)>& take);

}  // namespace batch
