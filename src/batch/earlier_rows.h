#pragma once
// What an earlier batch into the same directory left for --resume to keep.

#include <filesystem>
#include <map>
#include <string>

#include "batch/shard_stamp.h"

namespace batch {

// The rows an earlier batch completed, by line number: those of the journal at
// `summary_path` when there is one (a row cut short by a killed batch left out), else
// those of the summary. A stamp that differs from `stamp` in any way, its options
// included, throws Refusal with textio::resume_refused: resuming would mix two batches,
// or rows computed with other options. A summary of a whole batch carries no stamp: the
// stamp file beside it (summary_writer.h) is checked in its place, and without one the
// summary is of a batch given no options that change the rows, whose list and table are
// taken to be this batch's. A header other than `header` throws the same: its rows have
// other columns. Missing files give no rows; one that is not a regular file, or holds a
// record longer than 1 MiB, ends the batch with diagnostic 30 or 66
// (textio::read_regular_file).
std::map<int, std::string> earlier_rows(const std::filesystem::path& summary_path,
                                        const ShardStamp& stamp, const std::string& header);

}  // namespace batch
