#pragma once
// Joining the summaries of a batch's shards into the summary of the whole batch.

#include <cstddef>
#include <filesystem>

namespace batch {

struct MergeReport {
  unsigned shards = 0;
  std::size_t rows = 0;
  bool every_line_ran = true;  // no row reports an error
};

// Reads every "summary-K-of-N.csv" in `directory` and writes "summary.csv" there,
// replacing it at once: the header and the rows in line order, byte for byte what one
// batch over the whole list writes. Throws Refusal with textio::shards_do_not_fit
// ("capture: cannot merge DIR: " and why), writing nothing, when a file
// is not a shard summary or is cut short, when shards are missing, found twice, come
// from another list, table or split, lack rows (an interrupted shard) or disagree on
// the header; throws the diagnostic when the summary cannot be written.
MergeReport merge_shard_summaries(const std::filesystem::path& directory);

// `capture --merge DIR`: merges, says so on standard output, and returns the exit status
// the whole batch would have had (complete, or some_lines_failed).
int run_merge(const std::filesystem::path& directory);

}  // namespace batch
