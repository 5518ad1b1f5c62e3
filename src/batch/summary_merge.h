#pragma once
// Joining the summaries of a batch's shards into the summary of the whole batch.

#include <cstddef>
#include <filesystem>
#include <stdexcept>

namespace batch {

// Shard summaries that do not make one whole batch, with a message saying why.
class MergeFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MergeReport {
  unsigned shards = 0;
  std::size_t rows = 0;
  bool every_line_ran = true;  // no row reports an error
};

// Reads every "summary-K-of-N.csv" in `directory` and writes "summary.csv" there,
// replacing it at once: the header and the rows in line order, byte for byte what one
// batch over the whole list writes. Throws MergeFailure, writing nothing, when a file
// is not a shard summary or is cut short, when shards are missing, found twice, come
// from another list, table or split, lack rows (an interrupted shard) or disagree on
// the header; and when the summary cannot be written.
MergeReport merge_shard_summaries(const std::filesystem::path& directory);

// `capture --merge DIR`: merges, says so on standard output, and returns the status the
// whole batch would have had (0, or some_lines_failed); on a MergeFailure says why on
// `diagnostic_fd` and returns batches_do_not_fit.
int run_merge(const std::filesystem::path& directory, int diagnostic_fd = 2);

}  // namespace batch
