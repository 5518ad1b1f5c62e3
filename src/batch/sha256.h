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

}  // namespace batch
