#pragma once
// SHA-256 digests, to tell one reactions list or table from another.

#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace batch {

class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  // The digest of everything given, as 64 lower-case hex digits; the hash is spent.
  std::string hex_digest();

 private:
  struct ContextFree {
    void operator()(evp_md_ctx_st* context) const;
  };
  std::unique_ptr<evp_md_ctx_st, ContextFree> context_;
};

}  // namespace batch
