#include "batch/batch_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include "textio/io_failure.h"

namespace batch {
namespace {

// Writes the start of the journal in full, then opens it for the rows to come.
int start_journal(const std::filesystem::path& path, const ShardStamp& stamp,
                  const std::string& header, const std::vector<std::string>& known_rows,
                  int unit) {
  auto start = textio::OutputChannel::replacing(
      unit, path.string(), textio::OutputChannel::Replacement::Durable);
  start.write_record(stamp_record(stamp));
  start.write_record(header);
  for (const std::string& row : known_rows) start.write_record(row);
  start.close();
  return textio::open_channel_file(textio::full_path(path.string()),
                                   O_WRONLY | O_APPEND | O_NOFOLLOW, unit);
}

}  // namespace

std::filesystem::path journal_path(const std::filesystem::path& summary_path) {
  std::filesystem::path path = summary_path;
  path += ".journal";
  return path;
}

BatchJournal::BatchJournal(const std::filesystem::path& summary_path, const ShardStamp& stamp,
                           const std::string& header,
                           const std::vector<std::string>& known_rows, int unit)
    : path_(journal_path(summary_path)),
      unit_(unit),
      directory_(::open(path_.parent_path().empty() ? "." : path_.parent_path().c_str(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      file_(start_journal(path_, stamp, header, known_rows, unit)),
      // A borrowed descriptor that gets every record at once: a reader finds no row half
      // written but at the very end, where a batch killed while writing left it.
      channel_(textio::OutputChannel::console(file_.get(), textio::full_path(path_.string()))),
      checkpoints_([this] { take_checkpoints(); }) {}

BatchJournal::~BatchJournal() { stop_checkpoints(); }

void BatchJournal::add(std::string_view row) {
  const std::lock_guard lock(mutex_);
  if (failure_) std::rethrow_exception(failure_);
  waiting_.emplace_back(row);
}

void BatchJournal::checkpoint() {
  std::vector<std::string> rows;
  {
    const std::lock_guard lock(mutex_);
    if (failure_) std::rethrow_exception(failure_);
    rows.swap(waiting_);
  }
  write_checkpoint(rows);
}

void BatchJournal::remove() {
  stop_checkpoints();
  file_.close();
  std::error_code ignored;  // a journal left behind only lets --resume skip done work
  std::filesystem::remove(path_, ignored);
}

void BatchJournal::take_checkpoints() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, checkpoint_interval, [this] { return stopping_; });
    if (stopping_ || waiting_.empty() || failure_) continue;
    std::vector<std::string> rows;
    rows.swap(waiting_);
    lock.unlock();
    std::exception_ptr failure;
    try {
      write_checkpoint(rows);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure) failure_ = failure;
  }
}

void BatchJournal::stop_checkpoints() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (checkpoints_.joinable()) checkpoints_.join();
}

void BatchJournal::write_checkpoint(const std::vector<std::string>& rows) {
  if (rows.empty()) return;
  const std::lock_guard lock(write_mutex_);
  try {
    if (directory_.get() >= 0 && ::syncfs(directory_.get()) != 0) {
      throw textio::IoFailure(textio::Diagnostic::WriteError, unit_, path_.string());
    }
    for (const std::string& row : rows) channel_.write_record(row);
  } catch (const textio::IoFailure&) {
    // Told on the journal's own channel rather than the console's.
    throw textio::IoFailure(textio::Diagnostic::WriteError, unit_,
                            textio::full_path(path_.string()));
  }
}

}  // namespace batch
