#pragma once
// SHA-256 digests (FIPS 180-4), to tell one reactions list or table from another.

#include <array>
#include <cstdint>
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
  void compress(const unsigned char* block);

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> block_{};
  std::size_t block_used_ = 0;
  std::uint64_t total_bytes_ = 0;
};

// The digest of a whole file, the same as `sha256sum` prints; empty when it cannot be read.
std::string file_sha256(const std::string& path);

}  // namespace batch
