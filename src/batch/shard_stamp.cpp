#include "batch/shard_stamp.h"

#include <cstdio>

namespace batch {

std::string stamp_record(const ShardStamp& stamp) {
  return "# capture shard " + std::to_string(stamp.shard.index) + " of " +
         std::to_string(stamp.shard.count) + ", " + std::to_string(stamp.line_count) +
         " reaction lines, reactions sha256 " + stamp.reactions_sha256 + ", table sha256 " +
         stamp.table_sha256;
}

std::optional<ShardStamp> parse_stamp(std::string_view record) {
  const std::string text(record);
  ShardStamp stamp;
  char reactions[65] = {}, table[65] = {};
  if (std::sscanf(text.c_str(),
                  "# capture shard %u of %u, %zu reaction lines, reactions sha256 %64[0-9a-f], "
                  "table sha256 %64[0-9a-f]",
                  &stamp.shard.index, &stamp.shard.count, &stamp.line_count, reactions,
                  table) != 5) {
    return std::nullopt;
  }
  stamp.reactions_sha256 = reactions;
  stamp.table_sha256 = table;
  // Only the exact text the writer makes: no signs, blanks, short digests or a tail.
  constexpr std::size_t digest_digits = 64;
  if (stamp.shard.index == 0 || stamp.shard.index > stamp.shard.count ||
      stamp.reactions_sha256.size() != digest_digits ||
      stamp.table_sha256.size() != digest_digits || stamp_record(stamp) != record) {
    return std::nullopt;
  }
  return stamp;
}

bool same_batch(const ShardStamp& a, const ShardStamp& b) {
  return a.shard.count == b.shard.count && a.line_count == b.line_count &&
         a.reactions_sha256 == b.reactions_sha256 && a.table_sha256 == b.table_sha256;
}

}  // namespace batch
