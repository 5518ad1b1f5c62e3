/*
 * Writes and reads the one-line stamp that ties a summary or journal to its batch. parse_stamp
 * accepts a record only when stamp_record rebuilds the very same text from the fields read, so the
 * reader accepts exactly what the writer makes. same_batch and option_differences judge two stamps
 * apart: the first by list, table and split, the second by options, name by name.
 */
#include "batch/shard_stamp.h"

#include <algorithm>
#include <cstdio>

#include "textio/excerpt.h"

namespace batch {
namespace {

constexpr std::string_view options_clause = ", given";

// The options of a stamp's tail " --name value --name value", or nothing when it is not
// one.
std::optional<std::vector<StampedOption>> parse_options(std::string_view tail) {
  // Each turn takes " --name value": the name runs to the next blank and the value to the blank
  // after it or to the end. A missing value, an empty value or a trailing blank refuses the whole
  // tail.
  std::vector<StampedOption> options;
  while (!tail.empty()) {
    if (!tail.starts_with(" --")) return std::nullopt;
    tail.remove_prefix(1);
    const std::size_t name_end = tail.find(' ');
    if (name_end == std::string_view::npos) return std::nullopt;
    const std::size_t value_end = std::min(tail.find(' ', name_end + 1), tail.size());
    if (value_end == name_end + 1) return std::nullopt;
    options.push_back({std::string(tail.substr(0, name_end)),
                       std::string(tail.substr(name_end + 1, value_end - name_end - 1))});
    tail.remove_prefix(value_end);
  }
  return options;
}

const StampedOption* find(const std::vector<StampedOption>& options, std::string_view name) {
  const auto found = std::find_if(options.begin(), options.end(),
                                  [&](const StampedOption& option) { return option.name == name; });
  return found == options.end() ? nullptr : &*found;
}

std::string shown(const StampedOption* option) {
  return option == nullptr ? "none" : textio::quoted_excerpt(option->value);
}

}  // namespace

std::string stamp_record(const ShardStamp& stamp) {
  std::string record = "# capture shard " + std::to_string(stamp.shard.index) + " of " +
                       std::to_string(stamp.shard.count) + ", " +
                       std::to_string(stamp.line_count) + " reaction lines, reactions sha256 " +
                       stamp.reactions_sha256 + ", table sha256 " + stamp.table_sha256;
  if (!stamp.options.empty()) record += options_clause;
  for (const StampedOption& option : stamp.options) {
    record += ' ' + option.name + ' ' + option.value;
  }
  return record;
}

std::optional<ShardStamp> parse_stamp(std::string_view record) {
  const std::string text(record);
  ShardStamp stamp;
  // Room for up to 64 hex digits read by %64[0-9a-f] plus the terminating null.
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
  // The options clause begins where the fixed part ends, and its length comes from rewriting the
  // fixed part from the fields just read. If the record spelled a field another way, the cut lands
  // wrong, and the final comparison refuses the record.
  std::string_view tail = record.substr(std::min(stamp_record(stamp).size(), record.size()));
  if (!tail.empty()) {
    if (!tail.starts_with(options_clause)) return std::nullopt;
    tail.remove_prefix(options_clause.size());
    std::optional<std::vector<StampedOption>> options = parse_options(tail);
    // ", given" with no option after it is refused, since the writer adds the clause only when
    // there are options.
    if (!options || options->empty()) return std::nullopt;
    stamp.options = std::move(*options);
  }
  // Only the exact text the writer makes: no signs, blanks, short digests or a tail.
  constexpr std::size_t digest_digits = 64;
  // %u also reads 0, and an index above its count. Neither names a shard.
  if (stamp.shard.index == 0 || stamp.shard.index > stamp.shard.count ||
      stamp.reactions_sha256.size() != digest_digits ||
      stamp.table_sha256.size() != digest_digits || stamp_record(stamp) != record) {
    return std::nullopt;
  }
  return stamp;
}

// The shard index and the options are not compared here: shards of one batch differ in index.
bool same_batch(const ShardStamp& a, const ShardStamp& b) {
  return a.shard.count == b.shard.count && a.line_count == b.line_count &&
         a.reactions_sha256 == b.reactions_sha256 && a.table_sha256 == b.table_sha256;
}

std::string option_differences(const std::vector<StampedOption>& a, std::string_view a_place,
                               const std::vector<StampedOption>& b, std::string_view b_place) {
  std::vector<std::string_view> names;
  // Names are gathered in order of first appearance, those of `a` first and then the ones only `b`
  // has.
  for (const auto* options : {&a, &b}) {
    for (const StampedOption& option : *options) {
      if (std::find(names.begin(), names.end(), option.name) == names.end()) {
        names.push_back(option.name);
      }
    }
  }
  std::string differences;
  for (const std::string_view name : names) {
    const StampedOption* in_a = find(a, name);
    const StampedOption* in_b = find(b, name);
    // An option present in both with equal values agrees. One present on one side only shows as
    // "none" on the other, as in "--band none there, '0.68' here".
    if (in_a != nullptr && in_b != nullptr && *in_a == *in_b) continue;
    if (!differences.empty()) differences += "; ";
    differences += std::string(name) + ' ' + shown(in_a) + ' ' + std::string(a_place) + ", " +
                   shown(in_b) + ' ' + std::string(b_place);
  }
  return differences;
}

}  // namespace batch
