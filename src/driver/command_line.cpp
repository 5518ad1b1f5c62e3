#include "driver/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "batch/file_selection.h"
#include "batch/shard.h"
#include "records/run_files.h"
#include "textio/registry.h"

namespace driver {
namespace {

constexpr const char* value_options[] = {"--batch", "--table", "--out",   "--jobs",
                                         "--shard", "--files", "--merge", "--compare"};
constexpr const char* switches[] = {"--strict", "--resume", "--summary-only", "--quiet"};

// The arguments as CLI11 splits them. Every option is taken leniently (any number of
// times, with or without a value, unknown arguments set aside) so that each misuse is
// reported below in the program's own words.
class Arguments {
 public:
  explicit Arguments(std::span<const std::string_view> arguments) {
    app_.set_help_flag();
    app_.allow_extras();
    app_.add_flag("-h,--help");
    app_.add_flag("--version");
    for (const char* name : value_options) app_.add_option(name)->expected(0, 1)->take_all();
    for (const char* name : switches) app_.add_flag(name);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app_.parse(reversed);
  }

  bool given(const char* name) const { return app_.count(name) > 0; }

  // What is wrong with the command line, in the order the checks are listed, or nothing.
  std::optional<std::string> misuse() const {
    if (const std::vector<std::string> unknown = app_.remaining(); !unknown.empty()) {
      return "unknown argument '" + unknown.front() + "'";
    }
    for (const char* name : value_options) {
      if (app_.count(name) > 1) return "option " + std::string(name) + " given twice";
      if (given(name) && value(name)->empty()) {
        return "option " + std::string(name) + " needs a value";
      }
    }
    for (const char* name : switches) {
      if (app_.count(name) > 1) return "option " + std::string(name) + " given twice";
      // CLI11 records a bare switch as "true" and a value after '=' as it was written.
      if (given(name) && app_.get_option(name)->results().front() != "true") {
        return "option " + std::string(name) + " takes no value";
      }
    }
    return std::nullopt;
  }

  std::optional<std::string> value(const char* name) const {
    if (!given(name)) return std::nullopt;
    return app_.get_option(name)->results().front();
  }

 private:
  CLI::App app_;
};

Command of_kind(Command::Kind kind) {
  Command command;
  command.kind = kind;
  return command;
}

Command invalid(std::string error) {
  Command command = of_kind(Command::Kind::Invalid);
  command.error = "capture: " + std::move(error);
  return command;
}

// A whole number of at least 1, nothing else.
std::optional<unsigned> positive_count(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

// "a, b, c and d".
std::string listed(const std::vector<std::string_view>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 < items.size() ? ", " : " and ";
    text += items[i];
  }
  return text;
}

// Breaks `text` at blanks into lines of at most 79 characters, the first after `first`,
// the others after as many blanks as `first` is long; a '~' ties two words, which stay
// on one line with a blank between them.
std::string filled(std::string_view first, std::string_view text) {
  constexpr std::size_t width = 79;
  std::string lines(first);
  std::size_t line_start = 0;
  for (bool first_word = true; !text.empty(); first_word = false) {
    const std::size_t blank = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, blank);
    text.remove_prefix(std::min(blank + 1, text.size()));
    if (first_word) {
      // The word starts the first line.
    } else if (lines.size() - line_start + 1 + word.size() > width) {
      lines += '\n';
      line_start = lines.size();
      lines.append(first.size(), ' ');
    } else {
      lines += ' ';
    }
    lines += word;
  }
  std::replace(lines.begin(), lines.end(), '~', ' ');
  return lines + '\n';
}

std::vector<std::string_view> output_file_names() {
  std::vector<std::string_view> names;
  for (const capture::OutputFile& file : capture::detail::output_files) names.push_back(file.name);
  return names;
}

// The usage text's paragraph on exit statuses, made from the registry.
std::string exit_status_paragraph() {
  std::string text = "Exit status:";
  for (const textio::ExitStatusEntry& entry : textio::exit_statuses) {
    std::string shown(entry.shown);
    std::replace(shown.begin(), shown.end(), ' ', '~');
    std::string clause(entry.usage);
    clause.replace(clause.find('#'), 1, shown);
    text += " " + clause + ";";
  }
  text += " " + std::string(textio::diagnostic_status_usage) + ".";
  return filled("", text);
}

}  // namespace

Command parse_command_line(std::span<const std::string_view> arguments) {
  const Arguments line(arguments);
  if (line.given("--help")) return of_kind(Command::Kind::Help);
  if (line.given("--version")) return of_kind(Command::Kind::Version);
  if (const std::optional<std::string> misuse = line.misuse()) return invalid(*misuse);

  const std::optional<std::string> reactions = line.value("--batch"), table = line.value("--table"),
                                   out = line.value("--out"), jobs = line.value("--jobs"),
                                   shard = line.value("--shard"), files = line.value("--files"),
                                   merge = line.value("--merge"), compare = line.value("--compare");
  const bool strict = line.given("--strict"), resume = line.given("--resume"),
             summary_only = line.given("--summary-only"), quiet = line.given("--quiet");
  if (merge) {
    if (reactions || table || out || jobs || shard || files || compare || strict || resume ||
        summary_only || quiet) {
      return invalid("--merge DIR takes no other option");
    }
    Command merging = of_kind(Command::Kind::Merge);
    merging.merge_directory = *merge;
    return merging;
  }
  if (compare) {
    if (reactions || out || jobs || shard || files || resume || summary_only || quiet) {
      return invalid("--compare FILE takes only --table and --strict");
    }
    Command comparing = of_kind(Command::Kind::Compare);
    comparing.console = {table, strict};
    comparing.measured_file = *compare;
    return comparing;
  }
  if (!reactions) {
    if (out || jobs || shard || files || resume || summary_only || quiet) {
      return invalid("options other than --table and --strict need --batch REACTIONS");
    }
    Command command = of_kind(Command::Kind::Interactive);
    command.console = {table, strict};
    return command;
  }
  Command command = of_kind(Command::Kind::Batch);
  command.batch.reactions = *reactions;
  command.batch.strict = strict;
  if (table) command.batch.table = *table;
  if (out) command.batch.out = *out;
  if (jobs) {
    const std::optional<unsigned> count = positive_count(*jobs);
    if (!count) return invalid("--jobs needs a whole number of at least 1, not '" + *jobs + "'");
    command.batch.jobs = *count;
  }
  if (shard) {
    const std::optional<batch::Shard> part = batch::parse_shard(*shard);
    if (!part) return invalid("--shard needs K/N with 1 <= K <= N, not '" + *shard + "'");
    command.batch.shard = *part;
  }
  if (files) {
    if (summary_only) return invalid("--files and --summary-only exclude each other");
    const std::optional<batch::FileSelection> selection = batch::parse_file_selection(*files);
    if (!selection) {
      return invalid("--files needs a list of " + listed(batch::file_words()) + ", or all, not '" +
                     *files + "'");
    }
    command.batch.files = *selection;
  }
  if (summary_only) command.batch.files = batch::no_files;
  command.batch.resume = resume;
  command.batch.quiet = quiet;
  return command;
}

std::string usage_text() {
  const std::string table(records::table_file_name);
  return "usage: capture [--table FILE] [--strict]\n"
         "       capture --batch REACTIONS [--table FILE] [--out DIR] [--jobs N] [--strict]\n"
         "               [--shard K/N] [--resume] [--files LIST | --summary-only] [--quiet]\n"
         "       capture --merge DIR\n"
         "       capture --compare MEASURED [--table FILE] [--strict]\n"
         "       capture --help | --version\n"
         "\n" +
         filled("",
                "Without --batch capture asks at the console for one reaction, A1 Z1 A2 "
                "Z2, reads the nuclide table " +
                    table + " and writes " + listed(output_file_names()) +
                    " into the working directory. Then a line on the standard error~stream, "
                    "\"capture: warning: ...\", names each result that is not physical.") +
         "\n"
         "  --batch REACTIONS  compute every reaction of the file REACTIONS, one\n"
         "                     \"A1 Z1 A2 Z2\" or \"48Ca 248Cm\" per line ('#' starts a\n"
         "                     comment), each in the directory DIR/<reaction> (for\n"
         "                     example DIR/16O_208Pb) with its four files and console.out,\n"
         "                     and write DIR/summary.csv\n"
         "  --table FILE       the nuclide table (default: " +
         table +
         "); a table\n"
         "                     named here must exist\n"
         "  --out DIR          where the reaction directories go (default: .)\n"
         "  --jobs N           reactions computed at once (default: one per core)\n"
         "  --strict           exit with status 3 when a reaction gave a warning\n"
         "  --shard K/N        compute only shard K of N: reaction line i (from 0) falls\n"
         "                     to shard i mod N + 1; writes DIR/summary-K-of-N.csv\n"
         "  --resume           keep the reactions an earlier batch into DIR completed\n" +
         filled("  --files LIST       ", "the files each reaction directory keeps, from " +
                                             listed(batch::file_words()) + " (default: all)") +
         "  --summary-only     write the summary alone, no reaction directories\n"
         "  --quiet            no progress line on a terminal\n"
         "  --merge DIR        join the shard summaries in DIR into DIR/summary.csv\n"
         "  --compare MEASURED compute the reaction of the measured cross sections in the\n"
         "                     CSV file MEASURED and print one line comparing them\n"
         "  -h, --help         show this text\n"
         "  --version          show the version\n"
         "\n" +
         exit_status_paragraph();
}

}  // namespace driver
