#pragma once
// The journal of a running batch: a completion marker for every reaction, so that a
// batch stopped at any moment, even killed, can go on with --resume.

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "batch/shard_stamp.h"
#include "textio/channel_file.h"
#include "textio/output_channel.h"

namespace batch {

// "<summary>.journal" beside the summary it stands in for.
std::filesystem::path journal_path(const std::filesystem::path& summary_path);

// The stamp of the batch, then each row of the summary as soon as the reaction's files
// are written and closed, in the order the reactions finish. A row in the journal is
// what marks a reaction's directory as complete. A finished batch removes its journal.
class BatchJournal {
 public:
  // Begins the journal of the summary at `summary_path` with the stamp and the rows
  // already known, and puts it in place of an earlier one at once, so that no row the
  // earlier journal held is lost whenever the batch dies. Failures end the batch, with
  // diagnostics on channel `unit`.
  BatchJournal(const std::filesystem::path& summary_path, const ShardStamp& stamp,
               const std::vector<std::string>& known_rows, int unit);

  // Appends a row and hands it to the system at once; safe on any thread.
  void add(std::string_view row);
  // Closes and deletes the journal.
  void remove();

 private:
  std::filesystem::path path_;
  int unit_;
  std::mutex mutex_;
  textio::FileDescriptor file_;    // open for appending
  textio::OutputChannel channel_;  // on file_, every record written at once
};

}  // namespace batch
