/*
 * Joins the shard summaries of one batch into its summary.csv. Each summary-K-of-N.csv is read
 * whole and split into stamp, header and rows, and the files are grouped by shard number against
 * the first file's batch and options. Each shard's row count is then checked, and the rows are
 * interleaved back into line order. The result is written through SummaryWriter while a
 * SummaryLock is held. Every check throws Refusal through refuse, and merge_shard_summaries
 * catches it to put the directory in front of the reason.
 */
#include "batch/summary_merge.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/refusal.h"
#include "batch/shard.h"
#include "batch/shard_stamp.h"
#include "batch/summary_lock.h"
#include "batch/summary_records.h"
#include "batch/summary_table.h"
#include "batch/summary_writer.h"
#include "textio/csv.h"
#include "textio/output_channel.h"
#include "textio/registry.h"
#include "textio/regular_file.h"

namespace batch {
namespace {

// Shards that do not make one whole batch: the merge writes nothing. The reason is
// completed with the directory by merge_shard_summaries.
[[noreturn]] void refuse(const std::string& reason) {
  // The status is textio::shards_do_not_fit for every reason given here.
  throw Refusal(textio::shards_do_not_fit, reason);
}

struct ShardFile {
  std::string name;
  std::string text;  // the whole file; the views below point into it
  ShardStamp stamp;
  // Views into `text`, taken from the records csv_records returned for it.
  std::string_view header;
  std::vector<std::string_view> rows;
};

std::string read_whole(const std::filesystem::path& path) {
  std::optional<std::string> text =
      textio::read_regular_file(textio::full_path(path.string()), summary_unit);
  // An empty result becomes a refusal that names the file.
  if (!text) refuse(path.string() + ": cannot be read");
  return std::move(*text);
}

// Every file named summary-K-of-N.csv, by name.
std::vector<std::filesystem::path> shard_summary_paths(const std::filesystem::path& directory) {
  std::error_code error;
  // The error_code overload reports a failure to list the directory as a refusal instead of
  // throwing filesystem_error.
  std::filesystem::directory_iterator entries(directory, error);
  if (error) refuse(directory.string() + ": " + error.message());
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : entries) {
    if (shard_of_summary_name(entry.path().filename().string())) paths.push_back(entry.path());
  }
  // Sorting by path only makes the order of the files repeatable, and with it which file is
  // `first` in by_shard; the shard order comes from the stamps.
  std::sort(paths.begin(), paths.end());
  if (paths.empty()) {
    refuse("no shard summaries (summary-K-of-N.csv) in " + directory.string());
  }
  return paths;
}

ShardFile read_shard_file(const std::filesystem::path& path) {
  ShardFile file;
  file.name = path.filename().string();
  file.text = read_whole(path);
  const auto records = textio::csv_records(file.text);
  // csv_records gives nothing when the text ends inside a record.
  if (!records) refuse(file.name + " ends in the middle of a record (cut short?)");
  const std::optional<ShardStamp> stamp =
      records->empty() ? std::nullopt : parse_stamp(records->front());
  // The stamp and the header must both be there; a shard with no rows passes here and is judged by
  // check_shard.
  if (!stamp || records->size() < 2) {
    refuse(file.name +
                       " is not a shard summary: its first record is not a shard stamp "
                       "followed by the header");
  }
  file.stamp = *stamp;
  file.header = (*records)[1];
  if (!is_summary_header(file.header)) {
    refuse(file.name + " does not have the summary header of this version of capture (" +
           summary_header() + "): a shard of an earlier version; run its batch again");
  }
  file.rows.assign(records->begin() + 2, records->end());
  return file;
}

std::string describe(const ShardStamp& stamp) {
  return std::to_string(stamp.shard.count) + " shards of " + std::to_string(stamp.line_count) +
         " reaction lines, reactions sha256 " + stamp.reactions_sha256 + ", table sha256 " +
         stamp.table_sha256;
}

// Shards missing are named up to this many, and the rest counted.
constexpr std::size_t missing_shards_named = 5;

// The files by shard number, each shard once, all of one batch.
std::vector<const ShardFile*> by_shard(const std::vector<ShardFile>& files) {
  // Never empty: shard_summary_paths refuses an empty directory.
  const ShardFile& first = files.front();
  const unsigned count = first.stamp.shard.count;
  // By number: a stray shard of a huge split must not cost a slot per shard.
  std::map<unsigned, const ShardFile*> shards;
  for (const ShardFile& file : files) {
    if (!same_batch(file.stamp, first.stamp)) {
      refuse(file.name + " belongs to another batch than " + first.name + ":\n  " +
                         file.name + ": " + describe(file.stamp) + "\n  " + first.name + ": " +
                         describe(first.stamp) + "\nRemove the summaries of the other batch.");
    }
    const std::string differences = option_differences(
        file.stamp.options, "in " + file.name, first.stamp.options, "in " + first.name);
    if (!differences.empty()) {
      refuse(file.name + " was computed with other options than " + first.name + " (" +
             differences + "): their rows would not be one batch's. Run the shards again "
             "with the same options.");
    }
    // operator[] inserts a null pointer the first time an index is seen, so a pointer already set
    // means the same shard was read twice.
    const ShardFile*& slot = shards[file.stamp.shard.index];
    if (slot != nullptr) {
      refuse("shard " + std::to_string(file.stamp.shard.index) + " of " +
                         std::to_string(count) + " is there twice: " + slot->name + " and " +
                         file.name);
    }
    slot = &file;
  }
  if (shards.size() < count) {
    std::string missing;
    std::size_t named = 0;
    // For example, with 8 shards of which 1 and 3 are present, shards 2, 4, 5, 6 and 7 are named,
    // and 8 - 2 - 5 = 1 gives " and 1 more".
    for (unsigned k = 1; k <= count && named < missing_shards_named; ++k) {
      if (shards.contains(k)) continue;
      missing += (missing.empty() ? "" : ", ") + shard_summary_name({k, count});
      ++named;
    }
    const std::size_t unnamed = count - shards.size() - named;
    if (unnamed > 0) missing += " and " + std::to_string(unnamed) + " more";
    refuse("shards missing: " + missing);
  }
  std::vector<const ShardFile*> in_order;
  // The map iterates by ascending index, so position j of the result holds shard j + 1 once none
  // is missing.
  for (const auto& [index, file] : shards) in_order.push_back(file);
  return in_order;
}

void check_shard(const ShardFile& file, const ShardFile& first) {
  if (file.header != first.header) {
    refuse(file.name + " has another header than " + first.name);
  }
  // The rows this shard must hold for its place in the split, from its stamp's shard and line
  // count.
  const std::size_t expected = shard_size(file.stamp.shard, file.stamp.line_count);
  if (file.rows.size() != expected) {
    refuse(
        file.name + " holds " + std::to_string(file.rows.size()) + " of its " +
        std::to_string(expected) + " rows" +
        (file.rows.size() < expected ? " (an interrupted shard: run it again with --resume)" : ""));
  }
}

// The rows of the whole batch in line order: line i of the list is row i / N of shard
// i mod N + 1.
std::vector<std::string_view> rows_in_line_order(const std::vector<const ShardFile*>& shards) {
  const std::size_t line_count = shards.front()->stamp.line_count;
  std::vector<std::string_view> rows;
  rows.reserve(line_count);
  for (std::size_t i = 0; i < line_count; ++i) {
    // For example, with 3 shards, line i = 7 comes from shards[1], the second shard, as its row 7
    // / 3 = 2.
    const ShardFile& shard = *shards[i % shards.size()];
    const std::string_view row = shard.rows[i / shards.size()];
    const std::optional<int> number = row_line_number(row);
    // Line numbers must strictly rise across the interleaving, which catches rows that do not
    // belong where the split puts them. The previous row already passed this check, so its number
    // is present.
    if (!number || (!rows.empty() && *number <= *row_line_number(rows.back()))) {
      refuse(shard.name + ": a row out of line order: " + std::string(row));
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

MergeReport merge_shard_summaries(const std::filesystem::path& directory) {
  // Before the lock, whose file could not be made there: say what is wrong.
  std::error_code error;
  // The error_code overloads return false instead of throwing, so a missing path lands here too.
  if (!std::filesystem::is_directory(directory, error)) {
    throw Refusal(textio::shards_do_not_fit,
                  "capture: cannot merge " + directory.string() + ": " +
                      (std::filesystem::exists(directory, error) ? "it is not a directory"
                                                                 : "no such directory"));
  }
  // Taken before any shard is read and held until the summary is in place, so no batch or merge
  // can write the same summary.csv meanwhile.
  const SummaryLock lock(directory / summary_file_name, summary_unit);
  std::vector<ShardFile> files;
  std::vector<const ShardFile*> shards;
  std::vector<std::string_view> rows;
  // Only Refusal is caught; a diagnostic thrown while reading a file leaves unchanged.
  try {
    for (const std::filesystem::path& path : shard_summary_paths(directory)) {
      files.push_back(read_shard_file(path));
    }
    shards = by_shard(files);
    // Every shard is compared with the lowest-numbered one.
    for (const ShardFile* shard : shards) check_shard(*shard, *shards.front());
    rows = rows_in_line_order(shards);
  } catch (const Refusal& refusal) {
    // A shard that cannot be read is a diagnostic of its own, which passes through.
    throw Refusal(refusal.status(),
                  "capture: cannot merge " + directory.string() + ": " + refusal.what());
  }

  // The stamp the whole batch would have, which a batch given options keeps beside it.
  ShardStamp whole = shards.front()->stamp;
  // The shard part of the stamp is reset, so the writer sees the stamp of one whole batch rather
  // than a shard's.
  whole.shard = Shard{};
  SummaryWriter summary(directory / summary_file_name, whole, shards.front()->header,
                        summary_unit);
  MergeReport report;
  report.shards = static_cast<unsigned>(shards.size());
  report.rows = rows.size();
  for (const std::string_view row : rows) {
    summary.write_row(row);
    // An error row does not stop the merge; it only changes the exit status run_merge reports.
    report.every_line_ran = report.every_line_ran && !row_is_error(row);
  }
  // The summary is put in place only here, after every row has been written.
  summary.close();
  return report;
}

int run_merge(const std::filesystem::path& directory) {
  const MergeReport report = merge_shard_summaries(directory);
  textio::write_standard_output("capture: merged " + std::to_string(report.shards) +
                                " shards, " + std::to_string(report.rows) + " rows into " +
                                (directory / summary_file_name).string() + "\n");
  // The same two statuses a batch over the whole list would end with.
  return report.every_line_ran ? textio::complete : textio::some_lines_failed;
}

}  // namespace batch
