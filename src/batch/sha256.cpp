/*
 * Wraps a Nettle SHA-256 context. Bytes go in through any number of updates, and the digest comes
 * out as lower-case hex, the form sha256sum prints.
 */
#include "batch/sha256.h"

#include <array>
#include <cstdint>

namespace batch {

Sha256::Sha256() { sha256_init(&context_); }

void Sha256::update(std::string_view bytes) {
  sha256_update(&context_, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

std::string Sha256::hex_digest() {
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest;
  sha256_digest(&context_, digest.size(), digest.data());
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : digest) {
    // Each byte gives two digits, high nibble first: 0x3c gives "3c", and the 32 digest bytes give
    // 64 digits.
    hex += digits[byte >> 4];
    hex += digits[byte & 0xf];
  }
  return hex;
}

}  // namespace batch
