#pragma once
// The first record of a shard's summary: which part of which batch the rows are.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "batch/shard.h"

namespace batch {

struct ShardStamp {
  Shard shard;
  std::size_t line_count = 0;    // reaction lines in the whole list
  std::string reactions_sha256;  // of the reactions list's bytes, as sha256sum prints it
  std::string table_sha256;      // of the nuclide table's bytes
  bool operator==(const ShardStamp&) const = default;
};

// "# capture shard 2 of 4, 40 reaction lines, reactions sha256 <64 hex>, table sha256
// <64 hex>". The '#' makes readers that skip comments, such as gnuplot, skip it.
std::string stamp_record(const ShardStamp& stamp);

// The stamp of a record `stamp_record` wrote, or nothing for any other record.
std::optional<ShardStamp> parse_stamp(std::string_view record);

// Whether two stamps belong to the same batch: the same list, table and split.
bool same_batch(const ShardStamp& a, const ShardStamp& b);

}  // namespace batch
