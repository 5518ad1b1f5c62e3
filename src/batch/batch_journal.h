#pragma once
// The journal of a running batch: a completion marker for every reaction, so that a
// batch stopped at any moment, even killed, can go on with --resume.

#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "batch/shard_stamp.h"
#include "textio/channel_file.h"
#include "textio/output_channel.h"

namespace batch {

// Rows wait about this long for the sync that makes them true after a crash.
inline constexpr std::chrono::milliseconds checkpoint_interval{250};

// "<summary>.journal" beside the summary it stands in for.
std::filesystem::path journal_path(const std::filesystem::path& summary_path);

// The stamp of the batch and the summary's header, then each row of the summary once the reaction's files are
// written, closed and on the disk, in the order the reactions finish. A row in the
// journal is what marks a reaction's directory as complete, also after a crash of the
// machine. A finished batch removes its journal.
class BatchJournal {
 public:
  // Begins the journal of the summary at `summary_path` with the stamp, the summary's
  // `header` and the rows already known, and puts it in place of an earlier one at once, so that no row the
  // earlier journal held is lost whenever the batch dies. Failures end the batch, with
  // diagnostics on channel `unit`.
  BatchJournal(const std::filesystem::path& summary_path, const ShardStamp& stamp,
               const std::string& header, const std::vector<std::string>& known_rows,
               int unit);
  // Stops taking checkpoints; the rows still waiting are not written.
  ~BatchJournal();
  BatchJournal(const BatchJournal&) = delete;
  BatchJournal& operator=(const BatchJournal&) = delete;

  // Adds a row, written at the next checkpoint; safe on any thread. A failed checkpoint
  // is thrown here.
  void add(std::string_view row);
  // Takes a checkpoint now, on the calling thread.
  void checkpoint();
  // Closes and deletes the journal.
  void remove();

 private:
  // A thread of its own takes a checkpoint every `checkpoint_interval` while rows wait,
  // so that no reaction waits for the disk.
  void take_checkpoints();
  void stop_checkpoints();
  // Puts every file written in the output's file system so far on the disk (syncfs),
  // then appends the rows, each handed to the system at once: one sync for many
  // reactions keeps the cost of durability small.
  void write_checkpoint(const std::vector<std::string>& rows);

  std::filesystem::path path_;
  int unit_;
  textio::FileDescriptor directory_;  // where the summary goes, for syncfs
  textio::FileDescriptor file_;       // open for appending
  textio::OutputChannel channel_;     // on file_, every record written at once
  std::mutex write_mutex_;            // one checkpoint at a time

  std::mutex mutex_;                  // guards what follows
  std::condition_variable wake_;
  std::vector<std::string> waiting_;  // rows added since the last checkpoint began
  std::exception_ptr failure_;        // of a checkpoint on the thread
  bool stopping_ = false;
  std::thread checkpoints_;
};

}  // namespace batch
