#include "batch/batch_journal.h"

#include <fcntl.h>

#include "textio/io_failure.h"

namespace batch {
namespace {

// Writes the start of the journal in full, then opens it for the rows to come.
int start_journal(const std::filesystem::path& path, const ShardStamp& stamp,
                  const std::vector<std::string>& known_rows, int unit) {
  auto start = textio::OutputChannel::replacing(
      unit, path.string(), textio::OutputChannel::OnFailure::LeaveEarlierFile);
  start.write_record(stamp_record(stamp));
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
                           const std::vector<std::string>& known_rows, int unit)
    : path_(journal_path(summary_path)),
      unit_(unit),
      file_(start_journal(path_, stamp, known_rows, unit)),
      // A borrowed descriptor that gets every record at once: a reader finds no row half
      // written but at the very end, where a batch killed while writing left it.
      channel_(textio::OutputChannel::console(file_.get(), textio::full_path(path_.string()))) {}

void BatchJournal::add(std::string_view row) {
  const std::lock_guard lock(mutex_);
  try {
    channel_.write_record(row);
  } catch (const textio::IoFailure&) {
    // Told on the journal's own channel rather than the console's.
    throw textio::IoFailure(textio::Diagnostic::WriteError, unit_,
                            textio::full_path(path_.string()));
  }
}

void BatchJournal::remove() {
  const std::lock_guard lock(mutex_);
  file_.close();
  std::error_code ignored;  // a journal left behind only lets --resume skip done work
  std::filesystem::remove(path_, ignored);
}

}  // namespace batch
