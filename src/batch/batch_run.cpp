#include "batch/batch_run.h"

#include <filesystem>
#include <map>
#include <vector>

#include "batch/batch_journal.h"
#include "batch/earlier_rows.h"
#include "batch/kept_rows.h"
#include "batch/progress_line.h"
#include "batch/reaction_job.h"
#include "batch/reaction_list.h"
#include "batch/reaction_name.h"
#include "batch/replacing_file.h"
#include "batch/sha256.h"
#include "batch/shard_stamp.h"
#include "batch/stop_signals.h"
#include "batch/summary_table.h"
#include "capture/nuclide_table.h"
#include "parallel/in_order.h"
#include "records/console_run.h"
#include "records/exit_status.h"

namespace batch {
namespace {

// The directory name of each reaction line; empty for a line without a reaction.
std::vector<std::string> directory_names(const std::vector<ReactionLine>& lines) {
  std::vector<std::string> names;
  for (const ReactionLine& line : lines) {
    if (line.reaction) names.push_back(reaction_name(*line.reaction));
  }
  names = distinct_names(names);
  std::vector<std::string> by_line(lines.size());
  auto name = names.begin();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].reaction) by_line[i] = *name++;
  }
  return by_line;
}

unsigned thread_count(unsigned jobs) { return jobs > 0 ? jobs : parallel::default_thread_count(); }

// Reactions computed ahead of the one reported, at most, per thread.
constexpr std::int64_t reactions_in_flight_per_thread = 4;

ReactionOutcome unread_line(const ReactionLine& line) {
  ReactionOutcome outcome;
  outcome.ending = Ending::Error;
  outcome.diagnostic = line.diagnostic;
  outcome.messages.push_back(line.message);
  if (!line.location.empty()) outcome.messages.push_back(line.location);
  if (!line.notation_problem.empty()) outcome.messages.push_back(line.notation_problem);
  return outcome;
}

// The indices of the lines that fall to the shard.
std::vector<std::size_t> lines_of_shard(std::size_t line_count, const Shard& shard) {
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < line_count; ++i) {
    if (shard_holds(shard, i)) chosen.push_back(i);
  }
  return chosen;
}

ShardStamp stamp_of(const BatchOptions& options, std::size_t line_count) {
  return {options.shard, line_count, file_sha256(options.reactions), file_sha256(options.table)};
}

// What became of one line: its row, or nothing when the batch stopped before it.
struct LineResult {
  bool ran = false;
  std::string row;
  std::vector<std::string> messages;  // the diagnostics, then the warnings, of a line computed now
  bool failed = false;
};

}  // namespace

int run_batch(const BatchOptions& options, int diagnostic_fd) {
  const std::vector<ReactionLine> lines = read_reaction_list(options.reactions);
  const capture::NuclideTable table = capture::NuclideTable::from_file(options.table);
  const std::vector<std::string> names = directory_names(lines);
  const std::vector<std::size_t> chosen = lines_of_shard(lines.size(), options.shard);
  const ShardStamp stamp = stamp_of(options, lines.size());

  const std::filesystem::path out(options.out);
  const std::filesystem::path summary_path = out / shard_summary_name(options.shard);
  std::map<std::size_t, std::string> kept;
  if (options.resume) {
    kept = rows_to_keep(lines, names, chosen, earlier_rows(summary_path, stamp), out,
                        kept_file_names(options.files));
  }

  std::error_code ignored;  // a directory that cannot be made fails at the summary
  std::filesystem::create_directories(out, ignored);
  ReplacingFile summary(summary_path, summary_unit, diagnostic_fd);
  if (options.shard.count > 1) summary.write_record(stamp_record(stamp));
  summary.write_record(summary_header());
  std::vector<std::string> known_rows;
  for (const auto& [i, row] : kept) known_rows.push_back(row);
  BatchJournal journal(summary_path, stamp, known_rows, summary_unit);

  const StopSignals stop_signals;
  ProgressLine progress(chosen.size(), kept.size(), diagnostic_fd,
                        ProgressLine::wanted(diagnostic_fd, options.quiet));
  bool every_line_ran = true;
  bool some_reaction_warned = false;
  const unsigned threads = thread_count(options.jobs);
  parallel::run_in_order(
      static_cast<std::int64_t>(chosen.size()), threads, threads * reactions_in_flight_per_thread,
      [&](std::int64_t k) {
        const std::size_t i = chosen[static_cast<std::size_t>(k)];
        LineResult result;
        if (const auto row = kept.find(i); row != kept.end()) {
          result.ran = true;
          result.row = row->second;
          return result;
        }
        // Asked to stop: the reactions under way finish, no other begins.
        if (StopSignals::received() != 0) return result;
        const ReactionLine& line = lines[i];
        const ReactionOutcome outcome =
            line.reaction ? run_reaction(*line.reaction, table, options.files, out / names[i])
                          : unread_line(line);
        result.ran = true;
        result.row = summary_row(line, names[i], outcome);
        result.messages = outcome.messages;
        for (const capture::Warning& warning : outcome.warnings) {
          result.messages.push_back(records::warning_line(warning));
        }
        result.failed = outcome.ending == Ending::Error;
        // The row marks the reaction complete: its files are written and closed.
        if (!result.failed) journal.add(result.row);
        progress.count_done();
        return result;
      },
      [&](std::int64_t k, const LineResult& result) {
        if (!result.ran) return;
        const ReactionLine& line = lines[chosen[static_cast<std::size_t>(k)]];
        const std::string prefix = "line " + std::to_string(line.number) + ": ";
        for (const std::string& message : result.messages) progress.write_line(prefix + message);
        summary.write_record(result.row);
        every_line_ran = every_line_ran && !result.failed;
        some_reaction_warned = some_reaction_warned || row_has_warnings(result.row);
      });
  summary.commit();
  if (const int signal = StopSignals::received()) return records::stopped_by_signal(signal);
  journal.remove();
  if (!every_line_ran) return records::some_lines_failed;
  return options.strict && some_reaction_warned ? records::strict_warning : records::complete;
}

}  // namespace batch
