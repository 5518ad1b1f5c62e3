#include "batch/earlier_rows.h"

#include <optional>
#include <vector>

#include "batch/batch_journal.h"
#include "batch/refusal.h"
#include "batch/summary_records.h"
#include "batch/summary_table.h"
#include "batch/summary_writer.h"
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

// Rows computed with other options than this batch's hold other values, even where
// their columns are the same (--energies, the level of --band).
void check_options(const std::vector<StampedOption>& earlier, const ShardStamp& stamp,
                   const std::filesystem::path& path) {
  const std::string differences = option_differences(earlier, "there", stamp.options, "here");
  if (differences.empty()) return;
  throw Refusal(textio::resume_refused,
                "capture: cannot resume: " + path.string() +
                    " was written by a batch given other options than this one (" +
                    differences +
                    "); resuming would mix rows computed with both. Resume with the options "
                    "of that batch, run without --resume to start afresh, or give another "
                    "--out.");
}

void check_stamp(std::string_view record, const ShardStamp& stamp,
                 const std::filesystem::path& path) {
  const std::optional<ShardStamp> earlier = parse_stamp(record);
  if (earlier && same_batch(*earlier, stamp) && earlier->shard == stamp.shard) {
    check_options(earlier->options, stamp, path);
    return;
  }
  throw Refusal(textio::resume_refused,
                "capture: cannot resume: " + path.string() +
                    " was written by another batch than this one (" +
                    (earlier ? "another list, table or split" : "no batch stamp") +
                    "); resuming would mix them. Run without --resume to start afresh, "
                    "or give another --out.");
}

// A whole batch's summary holds no stamp: the stamp file beside it tells which batch
// wrote it. Without one it is the summary of a batch given no options that change the
// rows, whose list and table are taken to be this batch's.
void check_whole_summary(const std::filesystem::path& path, std::string_view text,
                         const ShardStamp& stamp) {
  const std::optional<SummaryStamp> stamp_file = read_summary_stamp(path, text, summary_unit);
  if (!stamp_file) {
    check_options({}, stamp, path);
    return;
  }
  const std::filesystem::path stamp_path = summary_stamp_path(path);
  if (!stamp_file->stands_for) {
    throw Refusal(textio::resume_refused,
                  "capture: cannot resume: " + stamp_path.string() +
                      " does not stand for the summary beside it (a batch or merge stopped "
                      "while it replaced them): which batch wrote " +
                      path.string() +
                      " is not known. Run without --resume to start afresh, or give another "
                      "--out.");
  }
  check_stamp(stamp_file->stamp_record, stamp, stamp_path);
}

// The rows of a summary of another header are not this batch's rows: those of a batch of
// an earlier version of capture, whose columns were named and ordered otherwise, or that
// did not record its --at.
void check_header(const std::vector<std::string_view>& records, std::size_t index,
                  const std::string& header, const std::filesystem::path& path) {
  if (index >= records.size() || records[index] == header) return;
  if (is_summary_header(records[index])) {
    throw Refusal(textio::resume_refused,
                  "capture: cannot resume: " + path.string() +
                      " holds other columns of --at than this batch, and its batch did not "
                      "record its --at (an earlier version of capture); resuming would mix "
                      "rows of two layouts. Run without --resume to start afresh, or give "
                      "another --out.");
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
                                        const ShardStamp& stamp, const std::string& header) {
  std::map<int, std::string> rows;
  // A journal is left by a batch that did not finish, and that batch may have begun to
  // rewrite directories an earlier summary lists as complete: only the journal knows
  // which directories were written to the end.
  const std::filesystem::path journal = journal_path(summary_path);
  if (const std::optional<std::string> text = read_if_there(journal)) {
    const auto records = textio::csv_records(whole_records(*text));
    if (records && !records->empty()) {
      check_stamp(records->front(), stamp, journal);
      check_header(*records, 1, header, journal);
      take_rows(*records, 2, rows);
    }
    return rows;
  }
  if (const std::optional<std::string> text = read_if_there(summary_path)) {
    const auto records = textio::csv_records(*text);
    if (records && !records->empty()) {
      // A shard's summary begins with its stamp, the whole batch's with the header.
      const bool sharded = stamp.shard.count > 1;
      if (sharded) {
        check_stamp(records->front(), stamp, summary_path);
      } else {
        check_whole_summary(summary_path, *text, stamp);
      }
      check_header(*records, sharded ? 1 : 0, header, summary_path);
      take_rows(*records, sharded ? 2 : 1, rows);
    }
  }
  return rows;
}

}  // namespace batch
