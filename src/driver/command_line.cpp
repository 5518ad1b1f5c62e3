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
#include "batch/summary_table.h"
#include "capture/band.h"
#include "capture/energies.h"
#include "capture/notation.h"
#include "records/band_file.h"
#include "records/run_files.h"
#include "textio/excerpt.h"
#include "textio/io_failure.h"
#include "textio/registry.h"

namespace driver {
namespace {

// Where an option may stand.
enum Mode : unsigned { console = 1, batch_mode = 2, compare = 4, merge = 8 };

// An option, declared once: CLI11 holds it, which options go with it follows from its
// modes, and the usage text lists it.
struct OptionSpec {
  const char* names;  // as CLI11 takes them, "--jobs" or "-h,--help"
  const char* value;  // the value's name in the usage text, "N"; nullptr for a switch
  unsigned modes;     // where it may stand; an option of batch mode alone needs --batch
  std::string help;   // its text in the usage text; a '~' ties two words
  // Takes the option's value (empty for a switch) into the command; false when the value
  // is not one the option takes, which `wants` then describes. An option whose refusal
  // says more than what it wants throws std::invalid_argument with the whole message.
  bool (*take)(Command&, const std::string&) = nullptr;
  std::string wants = {};
};

// A whole number of at least 1, nothing else.
std::optional<unsigned> positive_count(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

// "a, b, c and d".
template <typename Items>
std::string listed(const Items& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 < items.size() ? ", " : " and ";
    text += items[i];
  }
  return text;
}

std::vector<std::string_view> output_file_names() {
  std::vector<std::string_view> names;
  for (const capture::OutputFile& file : capture::detail::output_files) names.push_back(file.name);
  return names;
}

// The energies an option names, or its refusal in one line.
capture::EnergySpec energy_spec(const std::string& option, const std::string& text) {
  try {
    return capture::parse_energy_spec(text);
  } catch (const std::invalid_argument& refused) {
    throw std::invalid_argument(option + ": " + refused.what());
  }
}

// The reaction an option names, read as a line of a batch's list is (capture::read_reaction),
// or its refusal in one line: why the text is not notation when it looks like notation,
// else where the four numbers A1 Z1 A2 Z2 could not be read.
capture::Reaction reaction_of(const std::string& option, const std::string& text) {
  std::string notation_problem;
  try {
    return capture::read_reaction(text, &notation_problem);
  } catch (const capture::Error& failure) {
    std::string why = notation_problem;
    if (why.empty()) {
      why = "neither nuclide notation, as in 48Ca+249Bk, nor the four numbers A1 Z1 A2 Z2: " +
            std::string(textio::diagnostic_text(static_cast<textio::Diagnostic>(failure.number())));
      if (const textio::InputLocation* where = textio::location_of(failure)) {
        why += where->text.empty() ? ": the text ends before the fourth number"
                                   : " at column " + std::to_string(where->column) + ", " +
                                         textio::quoted_excerpt(where->text);
      }
    }
    throw std::invalid_argument(option + " " + textio::quoted_excerpt(text) + ": " + why);
  }
}

const std::vector<OptionSpec>& option_specs() {
  const std::string table(records::table_file_name);
  static const std::vector<OptionSpec> specs = {
      {"--batch", "REACTIONS", batch_mode,
       "compute every reaction of the file REACTIONS, one \"A1~Z1~A2~Z2\" or \"48Ca~248Cm\" per "
       "line ('#' starts a comment), each in the directory DIR/<reaction> (for example~"
       "DIR/16O_208Pb) with its four files and console.out, and write DIR/summary.csv",
       [](Command& c, const std::string& v) {
         c.batch.reactions = v;
         return true;
       }},
      {"--reaction", "NUCLEI", console, "compute NUCLEI, such as \"48Ca+249Bk\", without asking",
       [](Command& c, const std::string& v) {
         c.console.reaction = reaction_of("--reaction", v);
         return true;
       }},
      {"--energies", "SPEC", console | batch_mode,
       "compute at the energies SPEC, in a batch those of every reaction: a list and ranges "
       "START:STOP:STEP (MeV) in the frame " +
           capture::frame_words_text(" (default)") +
           ", such as \"E*=30:50:1\" or \"Elab=240,245,250\"; at most " +
           std::to_string(capture::max_specified_energies) + " energies",
       [](Command& c, const std::string& v) {
         c.console.energies = energy_spec("--energies", v);
         c.batch.energies.grid = c.console.energies;
         return true;
       }},
      {"--table", "FILE", console | batch_mode | compare,
       "the nuclide table (default: " + table + "); a table named~here must exist",
       [](Command& c, const std::string& v) {
         c.console.table = v;
         c.batch.table = v;
         return true;
       }},
      {"--out", "DIR", batch_mode, "where the reaction directories go (default: .)",
       [](Command& c, const std::string& v) {
         c.batch.out = v;
         return true;
       }},
      {"--jobs", "N", batch_mode, "reactions computed at once (default: one per core)",
       [](Command& c, const std::string& v) {
         const std::optional<unsigned> count = positive_count(v);
         if (count) c.batch.jobs = *count;
         return count.has_value();
       },
       "a whole number of at least 1"},
      {"--strict", nullptr, console | batch_mode | compare,
       "exit with status " + std::to_string(textio::strict_warning) +
           " when a reaction gave a warning",
       [](Command& c, const std::string&) {
         c.console.strict = true;
         c.batch.strict = true;
         return true;
       }},
      {"--shard", "K/N", batch_mode,
       "compute only shard K of N: reaction line i (from 0) falls to shard i mod N + 1; writes "
       "DIR/summary-K-of-N.csv",
       [](Command& c, const std::string& v) {
         const std::optional<batch::Shard> shard = batch::parse_shard(v);
         if (shard) c.batch.shard = *shard;
         return shard.has_value();
       },
       "K/N with 1 <= K <= N"},
      {"--resume", nullptr, batch_mode, "keep the reactions an earlier batch into DIR completed",
       [](Command& c, const std::string&) {
         c.batch.resume = true;
         return true;
       }},
      {"--files", "LIST", batch_mode,
       "the files each reaction directory keeps, from " + listed(batch::file_words()) +
           " (default: all)",
       [](Command& c, const std::string& v) {
         const std::optional<batch::FileSelection> files = batch::parse_file_selection(v);
         if (files) c.batch.files = *files;
         return files.has_value();
       },
       "a list of " + listed(batch::file_words()) + ", or all"},
      {"--summary-only", nullptr, batch_mode, "write the summary alone, no reaction directories",
       [](Command& c, const std::string&) {
         c.batch.files = batch::no_files;
         return true;
       }},
      {"--quiet", nullptr, batch_mode, "no progress line on a terminal",
       [](Command& c, const std::string&) {
         c.batch.quiet = true;
         return true;
       }},
      {"--at", "SPEC", batch_mode,
       "add to the summary the cross section of each reaction at each energy of SPEC (as "
       "--energies), a column each, such as sigma_mb@E*=35, without changing its energies",
       [](Command& c, const std::string& v) {
         c.batch.energies.at = energy_spec("--at", v);
         return true;
       }},
      {"--band", "LEVEL", console | batch_mode,
       "the calibrated band of level LEVEL (one of " + capture::band_levels_text() +
           ") around the cross section: at the console in the file " +
           std::string(records::band_file_name) +
           " beside the others, in a batch as the columns _low and _high beside each --at "
           "column",
       [](Command& c, const std::string& v) {
         const std::optional<double> level = capture::parse_band_level(v);
         c.console.band = level;
         c.batch.energies.band = level;
         return level.has_value();
       },
       "one of " + capture::band_levels_text()},
      {"--merge", "DIR", merge, "join the shard summaries in DIR into DIR/summary.csv",
       [](Command& c, const std::string& v) {
         c.merge_directory = v;
         return true;
       }},
      {"--compare", "MEASURED", compare,
       "compute the reaction of the measured cross sections in the CSV file MEASURED and print "
       "one line comparing them",
       [](Command& c, const std::string& v) {
         c.measured_file = v;
         return true;
       }},
      {"-h,--help", nullptr, console | batch_mode | compare | merge, "show this text"},
      {"--version", nullptr, console | batch_mode | compare | merge, "show the version"},
  };
  return specs;
}

// The options that choose a mode, and the one a refusal names alone when --batch is missing.
constexpr const char* batch_option = "--batch";
constexpr const char* merge_option = "--merge";
constexpr const char* compare_option = "--compare";
constexpr const char* at_option = "--at";

// Options that exclude each other, reported where the first of the pair would be taken.
struct ExcludedPair {
  const char* first;
  const char* second;
};
constexpr ExcludedPair excluded_pairs[] = {
    {"--reaction", "--batch"},
    {"--files", "--summary-only"},
};

const OptionSpec& spec(std::string_view name) {
  const std::vector<OptionSpec>& specs = option_specs();
  return *std::find_if(specs.begin(), specs.end(),
                       [&](const OptionSpec& s) { return s.names == name; });
}

// "--help" of "-h,--help".
std::string long_name(const OptionSpec& option) {
  const std::string_view names = option.names;
  return std::string(names.substr(names.rfind(',') + 1));
}

// The options that may stand in every one of `modes`, as "--table and --strict".
std::string options_of(unsigned modes, std::string_view besides) {
  std::vector<std::string> names;
  for (const OptionSpec& option : option_specs()) {
    const std::string name = long_name(option);
    if ((option.modes & modes) == modes && (option.modes & merge) == 0 && name != besides) {
      names.push_back(name);
    }
  }
  return listed(names);
}

// The arguments as CLI11 reads them. Every option is taken leniently (any number of
// times, with or without a value, unknown arguments set aside) so that a misuse of its
// form is reported in the program's own words; which options go together is CLI11's
// to decide, from the rules that each option's modes give.
class Arguments {
 public:
  explicit Arguments(std::span<const std::string_view> arguments) {
    app_.set_help_flag();
    app_.allow_extras();
    for (const OptionSpec& option : option_specs()) {
      if (option.value != nullptr) {
        app_.add_option(option.names)->expected(0, 1)->take_all();
      } else {
        app_.add_flag(option.names);
      }
    }
    for (const OptionSpec& option : option_specs()) {
      CLI::Option* declared = app_.get_option(long_name(option));
      if (option.modes == batch_mode && long_name(option) != batch_option) {
        declared->needs(batch_option);
      }
      for (const OptionSpec& other : option_specs()) {
        if (&other == &option || ((other.modes & merge) != 0 && (other.modes & compare) != 0)) {
          continue;  // --help and --version
        }
        const bool excluded = (option.modes == merge) ||
                              (option.modes == compare && (other.modes & compare) == 0);
        if (excluded) declared->excludes(long_name(other));
      }
    }
    for (const ExcludedPair& pair : excluded_pairs) {
      app_.get_option(pair.first)->excludes(pair.second);
    }
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // Which broken rule CLI11 meets first depends on the order of its options; the mode
    // decides what is reported: beside --merge every other option breaks its rule, and
    // beside --compare every option that breaks a rule is one that --compare excludes.
    try {
      app_.parse(reversed);
    } catch (const CLI::RequiresError&) {
      conflict_ = Conflict::NeedsBatch;
    } catch (const CLI::ExcludesError&) {
      conflict_ = Conflict::Pair;
    }
    if (conflict_ == Conflict::None) return;
    if (given(merge_option)) {
      conflict_ = Conflict::Merge;
    } else if (given(compare_option)) {
      conflict_ = Conflict::Compare;
    }
  }

  bool given(std::string_view name) const { return app_.count(std::string(name)) > 0; }

  // What is wrong with the form of an option, value options first, or nothing.
  std::optional<std::string> misuse_of_form() const {
    if (const std::vector<std::string> unknown = app_.remaining(); !unknown.empty()) {
      return "unknown argument '" + unknown.front() + "'";
    }
    for (const bool values : {true, false}) {
      for (const OptionSpec& option : option_specs()) {
        const std::string name = long_name(option);
        if ((option.value != nullptr) != values || !given(name)) continue;
        if (app_.count(name) > 1) return "option " + name + " given twice";
        // CLI11 records a bare switch as "true" and a value after '=' as it was written.
        if (values && value(name).empty()) return "option " + name + " needs a value";
        if (!values && value(name) != "true") return "option " + name + " takes no value";
      }
    }
    return std::nullopt;
  }

  // Options that do not go together in a mode: --merge or --compare with others, or
  // options of a batch without --batch.
  std::optional<std::string> mode_conflict() const {
    switch (conflict_) {
      case Conflict::Merge:
        return std::string(merge_option) + " " + spec(merge_option).value +
               " takes no other option";
      case Conflict::Compare:
        return std::string(compare_option) + " FILE takes only " +
               options_of(compare, compare_option);
      case Conflict::NeedsBatch:
        if (given(at_option)) {
          return std::string(at_option) + " " + spec(at_option).value + " needs " + batch_option +
                 " " + spec(batch_option).value;
        }
        // The options every mode but --merge takes.
        return "options other than " + options_of(console | batch_mode | compare, "") + " need " +
               batch_option + " " +
               spec(batch_option).value;
      case Conflict::None:
      case Conflict::Pair:
        break;
    }
    return std::nullopt;
  }

  // Two options of a batch that exclude each other, reported where the first of them
  // would be taken.
  std::optional<std::string> pair_conflict(std::string_view taking) const {
    if (conflict_ != Conflict::Pair) return std::nullopt;
    for (const ExcludedPair& pair : excluded_pairs) {
      if (taking != pair.first || !given(pair.second)) continue;
      return std::string(pair.first) + " and " + pair.second + " exclude each other";
    }
    return std::nullopt;
  }

  std::string value(std::string_view name) const {
    return app_.get_option(std::string(name))->results().front();
  }

 private:
  enum class Conflict { None, Merge, Compare, NeedsBatch, Pair };
  CLI::App app_;
  Conflict conflict_ = Conflict::None;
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

// Breaks `text` at blanks into lines of at most `width` characters, the first after `first`,
// the others after as many blanks as `first` is long; a '~' ties two words, which stay
// on one line with a blank between them.
std::string filled(std::string_view first, std::string_view text, std::size_t width = 79) {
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

// The usage text's option list: each option, its value's name and its text from column 22.
std::string option_list() {
  constexpr std::size_t text_column = 21;
  constexpr std::size_t option_list_width = 80;
  std::string list;
  for (const OptionSpec& option : option_specs()) {
    std::string label = "  " + std::string(option.names);
    if (const std::size_t comma = label.find(','); comma != std::string::npos) {
      label.insert(comma + 1, " ");
    }
    if (option.value != nullptr) label += " " + std::string(option.value);
    label.resize(std::max(text_column, label.size() + 1), ' ');
    list += filled(label, option.help, option_list_width);
  }
  return list;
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
  if (const std::optional<std::string> misuse = line.misuse_of_form()) return invalid(*misuse);
  if (const std::optional<std::string> misuse = line.mode_conflict()) return invalid(*misuse);

  Command command = of_kind(line.given(merge_option)     ? Command::Kind::Merge
                            : line.given(compare_option) ? Command::Kind::Compare
                            : line.given(batch_option)   ? Command::Kind::Batch
                                                         : Command::Kind::Interactive);
  for (const OptionSpec& option : option_specs()) {
    const std::string name = long_name(option);
    if (option.take == nullptr || !line.given(name)) continue;
    if (const std::optional<std::string> misuse = line.pair_conflict(name)) return invalid(*misuse);
    const std::string value = option.value != nullptr ? line.value(name) : "";
    try {
      if (!option.take(command, value)) {
        return invalid(name + " needs " + option.wants + ", not '" + value + "'");
      }
    } catch (const std::invalid_argument& refused) {
      return invalid(refused.what());
    }
  }
  if (command.kind == Command::Kind::Batch && command.batch.energies.band && !command.batch.energies.at) {
    return invalid("--band LEVEL in a batch gives the band of the --at columns: give --at too");
  }
  if (command.kind == Command::Kind::Batch) {
    const batch::ReactionEnergies& energies = command.batch.energies;
    if (const std::optional<std::string> refused =
            batch::unreadable_header({energies.at, energies.band})) {
      return invalid(*refused);
    }
  }
  return command;
}

std::string usage_text() {
  const std::string table(records::table_file_name);
  return "usage: capture [--table FILE] [--strict] [--reaction NUCLEI] [--energies SPEC]\n"
         "               [--band LEVEL]\n"
         "       capture --batch REACTIONS [--table FILE] [--out DIR] [--jobs N] [--strict]\n"
         "               [--shard K/N] [--resume] [--files LIST | --summary-only] [--quiet]\n"
         "               [--energies SPEC] [--at SPEC [--band LEVEL]]\n"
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
         "\n" + option_list() + "\n" + exit_status_paragraph();
}

}  // namespace driver
