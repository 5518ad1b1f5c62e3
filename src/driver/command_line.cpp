#include "driver/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "batch/file_selection.h"
#include "batch/shard.h"
#include "capture/notation.h"
#include "records/run_files.h"
#include "textio/excerpt.h"

namespace driver {
namespace {

constexpr const char* value_options[] = {"--batch", "--table", "--out",   "--jobs",
                                         "--shard", "--files", "--merge", "--compare",
                                         "--reaction", "--energies", "--at"};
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
  const std::optional<std::string> reaction = line.value("--reaction"),
                                   energies = line.value("--energies"), at = line.value("--at");
  std::optional<capture::EnergySpec> energy_spec, at_spec;
  try {
    if (energies) energy_spec = capture::parse_energy_spec(*energies);
  } catch (const std::invalid_argument& refused) {
    return invalid(std::string("--energies: ") + refused.what());
  }
  try {
    if (at) at_spec = capture::parse_energy_spec(*at);
  } catch (const std::invalid_argument& refused) {
    return invalid(std::string("--at: ") + refused.what());
  }
  if (merge) {
    if (reactions || table || out || jobs || shard || files || compare || strict || resume ||
        summary_only || quiet || reaction || energies || at) {
      return invalid("--merge DIR takes no other option");
    }
    Command merging = of_kind(Command::Kind::Merge);
    merging.merge_directory = *merge;
    return merging;
  }
  if (compare) {
    if (reactions || out || jobs || shard || files || resume || summary_only || quiet ||
        reaction || energies || at) {
      return invalid("--compare FILE takes only --table and --strict");
    }
    Command comparing = of_kind(Command::Kind::Compare);
    comparing.console = {table, strict, std::nullopt, std::nullopt};
    comparing.measured_file = *compare;
    return comparing;
  }
  if (!reactions) {
    if (at) return invalid("--at SPEC needs --batch REACTIONS");
    if (out || jobs || shard || files || resume || summary_only || quiet) {
      // As worded before --reaction and --energies, which may also go without it.
      return invalid("options other than --table and --strict need --batch REACTIONS");
    }
    Command command = of_kind(Command::Kind::Interactive);
    command.console = {table, strict, std::nullopt, std::nullopt};
    if (reaction) {
      std::string problem;
      command.console.reaction = capture::parse_reaction(*reaction, &problem);
      if (!command.console.reaction) {
        return invalid("--reaction " + textio::quoted_excerpt(*reaction) + ": " + problem);
      }
    }
    command.console.energies = energy_spec;
    return command;
  }
  if (reaction) return invalid("--reaction and --batch exclude each other");
  if (resume && (energies || at)) {
    return invalid("--resume takes neither --energies nor --at: the rows of an earlier batch "
                   "do not say at which energies they were computed");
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
  command.batch.energies = {energy_spec, at_spec};
  command.batch.resume = resume;
  command.batch.quiet = quiet;
  return command;
}

std::string usage_text() {
  const std::string table(records::table_file_name);
  return "usage: capture [--table FILE] [--strict] [--reaction NUCLEI] [--energies SPEC]\n"
         "       capture --batch REACTIONS [--table FILE] [--out DIR] [--jobs N] [--strict]\n"
         "               [--shard K/N] [--resume] [--files LIST | --summary-only] [--quiet]\n"
         "               [--energies SPEC] [--at SPEC]\n"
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
         "  --reaction NUCLEI  compute NUCLEI, such as \"48Ca+249Bk\", without asking\n"
         "  --energies SPEC    compute at the energies SPEC, in a batch those of every\n"
         "                     reaction: a list and ranges START:STOP:STEP (MeV) in the\n"
         "                     frame Ecm (default), Elab or E*, such as \"E*=30:50:1\"\n"
         "                     or \"Elab=240,245,250\"; at most " +
         std::to_string(capture::max_specified_energies) + " energies\n" +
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
         "  --at SPEC          add to the summary the cross section of each reaction at\n"
         "                     each energy of SPEC (as --energies), a column each, such\n"
         "                     as sigma_mb@E*=35, without changing its energies\n"
         "  --merge DIR        join the shard summaries in DIR into DIR/summary.csv\n"
         "  --compare MEASURED compute the reaction of the measured cross sections in the\n"
         "                     CSV file MEASURED and print one line comparing them\n"
         "  -h, --help         show this text\n"
         "  --version          show the version\n"
         "\n"
         "Exit status: 0 when every reaction ran; in batch mode 1 when some line held no\n"
         "reaction or ended with a diagnostic; 2 for an invalid command line; 3 with\n"
         "--strict when a reaction that ran gave a warning and no line failed; 4 when the\n"
         "shards to merge do not make one batch; 5 when --resume finds the files of\n"
         "another batch; 128 + S when signal S (SIGINT, SIGTERM) stopped a batch;\n"
         "otherwise the number of the diagnostic that ended the run.\n";
}

}  // namespace driver
