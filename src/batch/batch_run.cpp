#include "batch/batch_run.h"

#include <filesystem>
#include <vector>

#include "batch/reaction_job.h"
#include "batch/reaction_list.h"
#include "batch/reaction_name.h"
#include "batch/summary_table.h"
#include "capture/nuclide_table.h"
#include "parallel/in_order.h"
#include "textio/io_failure.h"
#include "textio/output_channel.h"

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
  return outcome;
}

}  // namespace

int run_batch(const BatchOptions& options, int diagnostic_fd) {
  const std::vector<ReactionLine> lines = read_reaction_list(options.reactions);
  const capture::NuclideTable table = capture::NuclideTable::from_file(options.table);
  const std::vector<std::string> names = directory_names(lines);

  const std::filesystem::path out(options.out);
  std::error_code ignored;  // a directory that cannot be made fails at the summary
  std::filesystem::create_directories(out, ignored);
  auto summary = textio::OutputChannel::open_file(summary_unit, (out / summary_file_name).string(),
                                                  diagnostic_fd);
  summary.write_record(summary_header());

  bool every_line_ran = true;
  const unsigned threads = thread_count(options.jobs);
  parallel::run_in_order(
      static_cast<std::int64_t>(lines.size()), threads, threads * reactions_in_flight_per_thread,
      [&](std::int64_t i) {
        const ReactionLine& line = lines[static_cast<std::size_t>(i)];
        if (!line.reaction) return unread_line(line);
        return run_reaction(*line.reaction, table, out / names[static_cast<std::size_t>(i)]);
      },
      [&](std::int64_t k, const ReactionOutcome& outcome) {
        const auto i = static_cast<std::size_t>(k);
        const std::string prefix = "line " + std::to_string(lines[i].number) + ": ";
        for (const std::string& message : outcome.messages) {
          textio::write_diagnostic(diagnostic_fd, prefix + message);
        }
        summary.write_record(summary_row(lines[i], names[i], outcome));
        every_line_ran = every_line_ran && outcome.ending != Ending::Error;
      });
  summary.close();
  return every_line_ran ? 0 : some_lines_failed;
}

}  // namespace batch
