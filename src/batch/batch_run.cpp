#include "batch/batch_run.h"

#include <filesystem>
#include <map>
#include <optional>
#include <unordered_set>
#include <vector>

#include "batch/batch_journal.h"
#include "batch/batch_table.h"
#include "batch/earlier_rows.h"
#include "batch/kept_rows.h"
#include "batch/progress_line.h"
#include "batch/reaction_job.h"
#include "batch/reaction_list.h"
#include "batch/reaction_name.h"
#include "batch/row_options.h"
#include "batch/shard_stamp.h"
#include "batch/stop_signals.h"
#include "batch/summary_lock.h"
#include "batch/summary_table.h"
#include "batch/summary_writer.h"
#include "capture/notation.h"
#include "parallel/in_order.h"
#include "records/console_run.h"
#include "textio/registry.h"

namespace batch {
namespace {

unsigned thread_count(unsigned jobs) { return jobs > 0 ? jobs : parallel::default_thread_count(); }

// Reactions computed ahead of the one reported, at most, per thread.
constexpr std::int64_t reactions_in_flight_per_thread = 4;
// Lines of the shard taken from the list at a time: what the batch holds of the list.
constexpr std::size_t lines_at_a_time = 1024;

ReactionOutcome unread_line(const ReactionLine& line) {
  ReactionOutcome outcome;
  outcome.end.reset();
  outcome.diagnostic = line.diagnostic;
  outcome.messages.push_back(line.message);
  if (!line.location.empty()) outcome.messages.push_back(line.location);
  if (!line.notation_problem.empty()) outcome.messages.push_back(line.notation_problem);
  return outcome;
}

// What a first pass over the list finds: how many reaction lines it holds, and the
// directory names (before their suffixes) of the reactions that fall to the shard,
// the only names whose repeats need counting.
struct ListSurvey {
  std::size_t line_count = 0;
  std::unordered_set<std::string> shard_names;
};

ListSurvey survey(const ReactionList& list, const Shard& shard) {
  ListSurvey found;
  ReactionList::Reader lines = list.lines();
  while (const std::optional<ReactionLine> line = lines.next()) {
    if (line->reaction && shard_holds(shard, found.line_count)) {
      found.shard_names.insert(capture::reaction_name(*line->reaction));
    }
    ++found.line_count;
  }
  return found;
}

// A line of the shard: its directory name, and its row when --resume keeps it.
struct ShardLine {
  ReactionLine line;
  std::string name;
  std::optional<std::string> kept_row;
};

// What became of one line: its row, or nothing when the batch stopped before it.
struct LineResult {
  bool ran = false;
  std::string row;
  std::vector<std::string> messages;  // the diagnostics, then the warnings, of a line computed now
  bool failed = false;
};

}  // namespace

int run_batch(const BatchOptions& options, int diagnostic_fd) {
  const ReactionList list(options.reactions);
  const DigestedTable table = read_table(options.table);
  ListSurvey found = survey(list, options.shard);
  const ShardStamp stamp{options.shard, found.line_count, list.sha256(), table.sha256,
                         row_options(options)};

  const std::filesystem::path out(options.out);
  const std::filesystem::path summary_path = out / shard_summary_name(options.shard);
  std::error_code ignored;  // a directory that cannot be made fails at the summary
  std::filesystem::create_directories(out, ignored);
  const SummaryLock lock(summary_path, summary_unit);
  const capture::SummaryColumns columns{options.energies.at, options.energies.band};
  const std::string header = summary_header(columns);
  std::map<int, std::string> keepable;
  if (options.resume) {
    keepable = rows_to_keep(earlier_rows(summary_path, stamp, header), out, options.files);
  }

  SummaryWriter summary(summary_path, stamp, header, summary_unit, diagnostic_fd);
  std::vector<std::string> known_rows;
  for (const auto& [number, row] : keepable) known_rows.push_back(row);
  BatchJournal journal(summary_path, stamp, header, known_rows, summary_unit);
  known_rows.clear();

  const StopSignals stop_signals;
  ProgressLine progress(shard_size(options.shard, found.line_count), diagnostic_fd,
                        ProgressLine::wanted(diagnostic_fd, options.quiet));
  bool every_line_ran = true;
  bool some_reaction_warned = false;
  const unsigned threads = thread_count(options.jobs);
  std::vector<ShardLine> shard_lines;
  auto run_shard_lines = [&] {
    parallel::run_in_order(
        static_cast<std::int64_t>(shard_lines.size()), threads,
        threads * reactions_in_flight_per_thread,
        [&](std::int64_t k) {
          const ShardLine& shard_line = shard_lines[static_cast<std::size_t>(k)];
          LineResult result;
          if (shard_line.kept_row) {
            result.ran = true;
            result.row = *shard_line.kept_row;
            progress.count_kept();
            return result;
          }
          // Asked to stop: the reactions under way finish, no other begins.
          if (StopSignals::received() != 0) return result;
          const ReactionLine& line = shard_line.line;
          const ReactionOutcome outcome =
              line.reaction
                  ? run_reaction(*line.reaction, table.table, options.files,
                                 out / shard_line.name, options.energies)
                  : unread_line(line);
          const capture::SummaryRow row = line_row(line, shard_line.name, outcome, columns);
          result.ran = true;
          result.row = summary_row(line.number, row);
          result.messages = outcome.messages;
          for (const capture::Warning& warning : row.warnings) {
            result.messages.push_back(records::warning_line(warning));
          }
          result.failed = !outcome.end;
          // The row marks the reaction complete: its files are written and closed.
          if (!result.failed) journal.add(result.row);
          progress.count_done();
          return result;
        },
        [&](std::int64_t k, const LineResult& result) {
          if (!result.ran) return;
          const ReactionLine& line = shard_lines[static_cast<std::size_t>(k)].line;
          const std::string prefix = "line " + std::to_string(line.number) + ": ";
          for (const std::string& message : result.messages) progress.write_line(prefix + message);
          summary.write_row(result.row);
          every_line_ran = every_line_ran && !result.failed;
          some_reaction_warned = some_reaction_warned || row_has_warnings(result.row);
        });
    shard_lines.clear();
  };

  DistinctNames names(std::move(found.shard_names));
  ReactionList::Reader lines = list.lines();
  // After a stop the list is still read to its end: the rows kept from earlier go on
  // into the summary.
  for (std::size_t i = 0;;) {
    std::optional<ReactionLine> line = lines.next();
    if (line) {
      std::string name = line->reaction ? names.next(capture::reaction_name(*line->reaction)) : "";
      if (shard_holds(options.shard, i++)) {
        std::optional<std::string> kept_row;
        const auto row = keepable.find(line->number);
        if (line->reaction && row != keepable.end() && row_is_for(row->second, name)) {
          kept_row = row->second;
        }
        shard_lines.push_back({std::move(*line), std::move(name), std::move(kept_row)});
      }
    }
    if (!line || shard_lines.size() == lines_at_a_time) run_shard_lines();
    if (!line) break;
  }
  // The summary vouches for every reaction done: their files reach the disk first.
  journal.checkpoint();
  summary.close();
  if (const int signal = StopSignals::received()) return textio::stopped_by_signal(signal);
  journal.remove();
  if (!every_line_ran) return textio::some_lines_failed;
  return options.strict && some_reaction_warned ? textio::strict_warning : textio::complete;
}

}  // namespace batch
