#pragma once
// Shards: a batch split into N parts that run apart and are merged afterwards.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace batch {

// Shard K of N, K from 1 to N; 1 of 1 is the whole list.
struct Shard {
  unsigned index = 1;
  unsigned count = 1;
  bool operator==(const Shard&) const = default;
};

// "K/N" with whole numbers 1 <= K <= N, nothing else.
std::optional<Shard> parse_shard(std::string_view text);

// The rule: the reaction lines of a list, counted from 0 in file order (blank and
// comment lines do not count), are dealt out in turn, so line i falls to shard
// i mod N + 1. Dealing in turn spreads neighbouring lines, which often cost alike
// (one projectile on a chain of targets), over every shard.
bool shard_holds(const Shard& shard, std::size_t line_index);

// How many of `line_count` reaction lines fall to the shard.
std::size_t shard_size(const Shard& shard, std::size_t line_count);

// "summary-K-of-N.csv", the summary a shard writes; "summary.csv" for the whole list.
std::string shard_summary_name(const Shard& shard);

// K and N from a name "summary-K-of-N.csv", or nothing for any other name.
std::optional<Shard> shard_of_summary_name(std::string_view name);

}  // namespace batch
