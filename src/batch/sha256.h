#pragma once
// SHA-256 digests, to tell one reactions list or table from another.

#include <nettle/sha2.h>

#include <string>
#include <string_view>

namespace batch {

class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  // The digest of everything given, as 64 lower-case hex digits; the hash is spent.
  std::string hex_digest();

 private:
  sha256_ctx context_;
};

// The digest of a whole file, the same as `sha256sum` prints; empty when it cannot be read.
std::string file_sha256(const std::string& path);

}  // namespace batch
