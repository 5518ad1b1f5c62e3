#include "batch/earlier_rows.h"

#include <optional>
#include <vector>

#include "batch/batch_journal.h"
#include "batch/refusal.h"
#include "batch/summary_records.h"
#include "batch/summary_table.h"
#include "textio/channel_file.h"
#include "textio/csv.h"
#include "textio/registry.h"
#include "textio/regular_file.h"

namespace batch {
namespace {

std::optional<std::string> read_if_there(const std::filesystem::path& path) {
  return textio::read_regular_file(textio::full_path(path.string()), summary_unit);
}

// The text up to and with the last CR LF: a row is whole only with its line end.
std::string_view whole_records(std::string_view text) {
  const std::size_t end = text.rfind("\r\n");
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 2);
}

void check_stamp(std::string_view record, const ShardStamp& stamp,
                 const std::filesystem::path& path) {
  const std::optional<ShardStamp> earlier = parse_stamp(record);
  if (earlier && *earlier == stamp) return;
  throw Refusal(textio::resume_refused,
                "capture: cannot resume: " + path.string() +
                    " was written by another batch than this one (" +
                    (earlier ? "another list, table or split" : "no batch stamp") +
                    "); resuming would mix them. Run without --resume to start afresh, "
                    "or give another --out.");
}

// The rows of a summary of another header are not this program's rows: a summary of a
// batch given --at, whose columns --resume does not take, or of an earlier version of
// capture, whose columns were named and ordered otherwise.
void check_header(const std::vector<std::string_view>& records, std::size_t index,
                  const std::filesystem::path& path) {
  if (index >= records.size() || records[index] == summary_header()) return;
  if (is_summary_header(records[index])) {
    throw Refusal(textio::resume_refused,
                  "capture: cannot resume: " + path.string() +
                      " holds the columns of --at, which --resume does not take: its rows do "
                      "not say at which energies the reactions were computed. Run without "
                      "--resume to start afresh, or give another --out.");
  }
  throw Refusal(textio::resume_refused,
                "capture: cannot resume: " + path.string() +
                    " does not have the summary header of this version of capture (" +
                    summary_header() +
                    "); resuming would mix rows of two layouts. Run without --resume "
                    "to start afresh, or give another --out.");
}

void take_rows(const std::vector<std::string_view>& records, std::size_t first,
               std::map<int, std::string>& rows) {
  for (std::size_t i = first; i < records.size(); ++i) {
    if (const std::optional<int> number = row_line_number(records[i])) {
      rows[*number] = records[i];  // a journal's later row for a line is the newer
    }
  }
}

}  // namespace

std::map<int, std::string> earlier_rows(const std::filesystem::path& summary_path,
                                        const ShardStamp& stamp) {
  std::map<int, std::string> rows;
  // A journal is left by a batch that did not finish, and that batch may have begun to
  // rewrite directories an earlier summary lists as complete: only the journal knows
  // which directories were written to the end.
  const std::filesystem::path journal = journal_path(summary_path);
  if (const std::optional<std::string> text = read_if_there(journal)) {
    const auto records = textio::csv_records(whole_records(*text));
    if (records && !records->empty()) {
      check_stamp(records->front(), stamp, journal);
      check_header(*records, 1, journal);
      take_rows(*records, 2, rows);
    }
    return rows;
  }
  if (const std::optional<std::string> text = read_if_there(summary_path)) {
    const auto records = textio::csv_records(*text);
    if (records && !records->empty()) {
      // A shard's summary begins with its stamp, the whole batch's with the header.
      const bool sharded = stamp.shard.count > 1;
      if (sharded) check_stamp(records->front(), stamp, summary_path);
      check_header(*records, sharded ? 1 : 0, summary_path);
      take_rows(*records, sharded ? 2 : 1, rows);
    }
  }
  return rows;
}

}  // namespace batch
