#pragma once
// The first record of a shard's summary and of a journal: which part of which batch the
// rows are, and the options their values were computed with.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/shard.h"

namespace batch {

// An option given to a batch that changes what its rows hold, as the stamp records it:
// its name, "--energies", and its value spelled one way (row_options.h), without blanks.
struct StampedOption {
  std::string name;
  std::string value;
  bool operator==(const StampedOption&) const = default;
};

struct ShardStamp {
  Shard shard;
  std::size_t line_count = 0;    // reaction lines in the whole list
  std::string reactions_sha256;  // of the reactions list's bytes, as sha256sum prints it
  std::string table_sha256;      // of the nuclide table's bytes
  std::vector<StampedOption> options;  // in the order row_options gives them
  bool operator==(const ShardStamp&) const = default;
};

// "# capture shard 2 of 4, 40 reaction lines, reactions sha256 <64 hex>, table sha256
// <64 hex>", then, only when options were given, ", given --energies E*=30,31 --band 0.68":
// the stamp of a batch given none is the one batches wrote before options were stamped.
// The '#' makes readers that skip comments, such as gnuplot, skip it.
std::string stamp_record(const ShardStamp& stamp);

// The stamp of a record `stamp_record` wrote, or nothing for any other record.
std::optional<ShardStamp> parse_stamp(std::string_view record);

// Whether two stamps belong to the same batch: the same list, table and split.
bool same_batch(const ShardStamp& a, const ShardStamp& b);

// How the options of `a` and of `b` differ, one clause per option, each value quoted by
// its first bytes (textio::quoted_excerpt), with `a_place` and `b_place` after them:
// "--energies 'E*=30,31,32' there, none here; --band '0.5' there, '0.95' here"; empty
// when they agree.
std::string option_differences(const std::vector<StampedOption>& a, std::string_view a_place,
                               const std::vector<StampedOption>& b, std::string_view b_place);

}  // namespace batch
