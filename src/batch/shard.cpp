/*
 * Parses, deals out and names shards. "K/N" texts and summary names both pass through shard_of,
 * which demands 1 <= K <= N. shard_size counts exactly the line indices that shard_holds accepts.
 */
#include "batch/shard.h"

#include "batch/summary_table.h"
#include "textio/field_number.h"

namespace batch {
namespace {

// A whole number of at least 1 written in plain digits, and nothing else.
std::optional<unsigned> plain_count(std::string_view text) {
  const textio::FieldNumber<unsigned> count = textio::field_number<unsigned>(text);
  // Zero is refused, so a count of 0 never reaches the modulo in shard_holds.
  if (!count || count.value == 0) return std::nullopt;
  return count.value;
}

std::optional<Shard> shard_of(std::string_view index, std::string_view count) {
  const std::optional<unsigned> k = plain_count(index);
  const std::optional<unsigned> n = plain_count(count);
  // K above N would name a shard that receives no line at all, such as "5/4".
  if (!k || !n || *k > *n) return std::nullopt;
  return Shard{*k, *n};
}

}  // namespace

std::optional<Shard> parse_shard(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  return shard_of(text.substr(0, slash), text.substr(slash + 1));
}

bool shard_holds(const Shard& shard, std::size_t line_index) {
  // With 3 shards, indices 0, 3 and 6 go to shard 1, and 1, 4 and 7 go to shard 2.
  return line_index % shard.count == shard.index - 1;
}

std::size_t shard_size(const Shard& shard, std::size_t line_count) {
  const std::size_t first = shard.index - 1;
  // Counts the indices first, first+N, and so on below line_count. For shard 2 of 3 and 7 lines,
  // first is 1 and (7-1-1)/3+1 = 2, which are indices 1 and 4. A list with no more lines than
  // first gives 0.
  return line_count > first ? (line_count - first - 1) / shard.count + 1 : 0;
}

std::string shard_summary_name(const Shard& shard) {
  if (shard.count == 1) return std::string(summary_file_name);
  return "summary-" + std::to_string(shard.index) + "-of-" + std::to_string(shard.count) + ".csv";
}

std::optional<Shard> shard_of_summary_name(std::string_view name) {
  constexpr std::string_view prefix = "summary-", middle = "-of-", suffix = ".csv";
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return std::nullopt;
  // Keeps the text between the prefix and the suffix, "3-of-8" for "summary-3-of-8.csv".
  name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const std::size_t of = name.find(middle);
  if (of == std::string_view::npos) return std::nullopt;
  const std::optional<Shard> shard = shard_of(name.substr(0, of), name.substr(of + middle.size()));
  // "summary-1-of-1.csv" is no shard's name: the whole list writes "summary.csv".
  if (!shard || shard->count == 1) return std::nullopt;
  return shard;
}

}  // namespace batch
