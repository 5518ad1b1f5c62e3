#include "driver/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstddef>
#include <limits>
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
#include "capture/scan_options.h"
#include "records/band_file.h"
#include "records/run_files.h"
#include "textio/excerpt.h"
#include "textio/field_number.h"
#include "textio/io_failure.h"
#include "textio/registry.h"

namespace driver {
namespace {

// Where an option may stand: the console dialogue, or a mode that an option of its own chooses.
enum Mode : unsigned { console = 1, batch_mode = 2, compare = 4, merge = 8 };
constexpr unsigned every_mode = console | batch_mode | compare | merge;

// A batch is a scan of many reactions: the options the library says a scan needs beside
// others (capture/scan_options.h) need them there, under the same names.
constexpr Mode scan_mode = batch_mode;

// Where the synopsis lists an option: those that shape the run (its files, threads and exit
// status) first, then those that choose what it computes.
enum class Part { run, computation };

// An option, declared once: the command line is read, checked and shown from these rows.
// CLI11 reads each of them; which options go together follows from their modes and the
// fields after them, and the usage text's synopsis and option list show them.
struct OptionSpec {
  const char* names;            // as CLI11 takes them, "--jobs" or "-h,--help"
  const char* value = nullptr;  // the value's name in the usage text, "N"; nullptr for a switch
  unsigned modes = console;     // where it may stand; an option of batch mode alone needs --batch
  // What it makes of the command: the kind of its one mode, which it chooses, or for an
  // option of every mode an answer given before anything else is looked at. Interactive:
  // it chooses nothing.
  Command::Kind chooses = Command::Kind::Interactive;
  Part part = Part::run;
  // An option of its mode it cannot stand beside; the synopsis offers the two as a choice.
  const char* excludes = nullptr;
  // The value's name in refusals that name this option: a mode's option then refuses at
  // once what may not stand beside it ("--merge DIR takes no other option"), and an option
  // given without its mode's option is refused by name ("--at SPEC needs --batch
  // REACTIONS"). Else an option of another mode is refused with --batch as a pair where it
  // would be taken, and options of a batch without --batch all together, as they were
  // worded when the console took none of them.
  const char* refused_value = nullptr;
  std::string help = {};  // its text in the usage text; a '~' ties two words
  // Takes the option's value (empty for a switch) into the command; false when the value
  // is not one the option takes, which `wants` then describes. An option whose refusal
  // says more than what it wants throws std::invalid_argument with the whole message.
  bool (*take)(Command&, const std::string&) = nullptr;
  std::string wants = {};
};

// A whole number of at least 1, nothing else.
std::optional<unsigned> positive_count(std::string_view text) {
  const textio::FieldNumber<unsigned> count = textio::field_number<unsigned>(text);
  if (!count || count.value == 0) return std::nullopt;
  return count.value;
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
      {.names = "--batch",
       .value = "REACTIONS",
       .modes = batch_mode,
       .chooses = Command::Kind::Batch,
       .help = "compute every reaction of the file REACTIONS, one \"A1~Z1~A2~Z2\" or "
               "\"48Ca~248Cm\" per line ('#' starts a comment), each in the directory "
               "DIR/<reaction> (for example~DIR/16O_208Pb) with its four files and console.out, "
               "and write DIR/summary.csv",
       .take =
           [](Command& c, const std::string& v) {
             c.batch.reactions = v;
             return true;
           }},
      {.names = "--reaction",
       .value = "NUCLEI",
       .modes = console,
       .part = Part::computation,
       .help = "compute NUCLEI, such as \"48Ca+249Bk\", without asking",
       .take =
           [](Command& c, const std::string& v) {
             c.console.reaction = reaction_of("--reaction", v);
             return true;
           }},
      {.names = "--energies",
       .value = "SPEC",
       .modes = console | batch_mode,
       .part = Part::computation,
       .help = "compute at the energies SPEC, in a batch those of every reaction: a list and "
               "ranges START:STOP:STEP (MeV) in the frame " +
               capture::frame_words_text(" (default)") +
               ", such as \"E*=30:50:1\" or \"Elab=240,245,250\"; at most " +
               std::to_string(capture::max_specified_energies) + " energies",
       .take =
           [](Command& c, const std::string& v) {
             c.console.energies = energy_spec("--energies", v);
             c.batch.energies.grid = c.console.energies;
             return true;
           }},
      {.names = "--table",
       .value = "FILE",
       .modes = console | batch_mode | compare,
       .help = "the nuclide table (default: " + table + "); a table named~here must exist",
       .take =
           [](Command& c, const std::string& v) {
             c.console.table = v;
             c.batch.table = v;
             return true;
           }},
      {.names = "--out",
       .value = "DIR",
       .modes = batch_mode,
       .help = "where the reaction directories go (default: .)",
       .take =
           [](Command& c, const std::string& v) {
             c.batch.out = v;
             return true;
           }},
      {.names = "--jobs",
       .value = "N",
       .modes = batch_mode,
       .help = "reactions computed at once (default: one per core)",
       .take =
           [](Command& c, const std::string& v) {
             const std::optional<unsigned> count = positive_count(v);
             if (count) c.batch.jobs = *count;
             return count.has_value();
           },
       .wants = "a whole number of at least 1"},
      {.names = "--strict",
       .modes = console | batch_mode | compare,
       .help = "exit with status " + std::to_string(textio::strict_warning) +
               " when a reaction gave a warning",
       .take =
           [](Command& c, const std::string&) {
             c.console.strict = true;
             c.batch.strict = true;
             return true;
           }},
      {.names = "--shard",
       .value = "K/N",
       .modes = batch_mode,
       .help = "compute only shard K of N: reaction line i (from 0) falls to shard i mod N + 1; "
               "writes DIR/summary-K-of-N.csv",
       .take =
           [](Command& c, const std::string& v) {
             const std::optional<batch::Shard> shard = batch::parse_shard(v);
             if (shard) c.batch.shard = *shard;
             return shard.has_value();
           },
       .wants = "K/N with 1 <= K <= N"},
      {.names = "--resume",
       .modes = batch_mode,
       .help = "keep the reactions an earlier batch into DIR completed",
       .take =
           [](Command& c, const std::string&) {
             c.batch.resume = true;
             return true;
           }},
      {.names = "--files",
       .value = "LIST",
       .modes = batch_mode,
       .excludes = "--summary-only",
       .help = "the files each reaction directory keeps, from " + listed(batch::file_words()) +
               " (default: all)",
       .take =
           [](Command& c, const std::string& v) {
             const std::optional<batch::FileSelection> files = batch::parse_file_selection(v);
             if (files) c.batch.files = *files;
             return files.has_value();
           },
       .wants = "a list of " + listed(batch::file_words()) + ", or all"},
      {.names = "--summary-only",
       .modes = batch_mode,
       .help = "write the summary alone, no reaction directories",
       .take =
           [](Command& c, const std::string&) {
             c.batch.files = batch::no_files;
             return true;
           }},
      {.names = "--quiet",
       .modes = batch_mode,
       .help = "no progress line on a terminal",
       .take =
           [](Command& c, const std::string&) {
             c.batch.quiet = true;
             return true;
           }},
      {.names = "--at",
       .value = "SPEC",
       .modes = batch_mode,
       .part = Part::computation,
       .refused_value = "SPEC",
       .help = "add to the summary the cross section of each reaction at each energy of SPEC "
               "(as --energies), a column each, such as sigma_mb@E*=35, without changing its "
               "energies",
       .take =
           [](Command& c, const std::string& v) {
             c.batch.energies.at = energy_spec("--at", v);
             return true;
           }},
      {.names = "--band",
       .value = "LEVEL",
       .modes = console | batch_mode,
       .part = Part::computation,
       .help = "the calibrated band of level LEVEL (one of " + capture::band_levels_text() +
               ") around the cross section: at the console in the file " +
               std::string(records::band_file_name) +
               " beside the others, in a batch as the columns _low and _high beside each --at "
               "column",
       .take =
           [](Command& c, const std::string& v) {
             const std::optional<double> level = capture::parse_band_level(v);
             c.console.band = level;
             c.batch.energies.band = level;
             return level.has_value();
           },
       .wants = "one of " + capture::band_levels_text()},
      {.names = "--merge",
       .value = "DIR",
       .modes = merge,
       .chooses = Command::Kind::Merge,
       .refused_value = "DIR",
       .help = "join the shard summaries in DIR into DIR/summary.csv",
       .take =
           [](Command& c, const std::string& v) {
             c.merge_directory = v;
             return true;
           }},
      {.names = "--compare",
       .value = "MEASURED",
       .modes = compare,
       .chooses = Command::Kind::Compare,
       .refused_value = "FILE",
       .help = "compute the reaction of the measured cross sections in the CSV file MEASURED "
               "and print one line comparing them",
       .take =
           [](Command& c, const std::string& v) {
             c.measured_file = v;
             return true;
           }},
      {.names = "-h,--help",
       .modes = every_mode,
       .chooses = Command::Kind::Help,
       .help = "show this text"},
      {.names = "--version",
       .modes = every_mode,
       .chooses = Command::Kind::Version,
       .help = "show the version"},
  };
  return specs;
}

// "--help" of "-h,--help".
std::string long_name(const OptionSpec& option) {
  const std::string_view names = option.names;
  return std::string(names.substr(names.rfind(',') + 1));
}

const OptionSpec& spec(std::string_view name) {
  const std::vector<OptionSpec>& specs = option_specs();
  return *std::find_if(specs.begin(), specs.end(),
                       [&](const OptionSpec& s) { return long_name(s) == name; });
}

// An option of every mode that chooses what the command is: it answers alone.
bool answers(const OptionSpec& option) {
  return option.chooses != Command::Kind::Interactive && option.modes == every_mode;
}

bool chooses_mode(const OptionSpec& option) {
  return option.chooses != Command::Kind::Interactive && option.modes != every_mode;
}

// The option that chooses one of `modes`; nullptr for the console dialogue, which none does.
const OptionSpec* chooser_of(unsigned modes) {
  for (const OptionSpec& option : option_specs()) {
    if (chooses_mode(option) && (option.modes & modes) != 0) return &option;
  }
  return nullptr;
}

// "--jobs N", its words tied by `tie`.
std::string shown(const OptionSpec& option, char tie = ' ') {
  return long_name(option) + (option.value != nullptr ? tie + std::string(option.value) : "");
}

// The options that may stand in every one of `modes` beside the options choosing them, as
// "--table and --strict".
std::string options_of(unsigned modes) {
  std::vector<std::string> names;
  for (const OptionSpec& option : option_specs()) {
    if ((option.modes & modes) == modes && option.chooses == Command::Kind::Interactive) {
      names.push_back(long_name(option));
    }
  }
  return listed(names);
}

// The need of a scan whose option is `option`, or whose needed one is when `needed`.
const capture::OptionNeed* scan_need(const OptionSpec& option, bool needed = false) {
  for (const capture::OptionNeed& need : capture::scan_option_needs) {
    if ("--" + std::string(needed ? need.needed : need.option) == long_name(option)) return &need;
  }
  return nullptr;
}

// The arguments as CLI11 reads them. Every option is taken leniently (any number of
// times, with or without a value, unknown arguments set aside) so that a misuse of its
// form, and options that do not go together, are reported in the program's own words.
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
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app_.parse(reversed);
  }

  bool given(std::string_view name) const { return app_.count(std::string(name)) > 0; }
  bool given(const OptionSpec& option) const { return given(long_name(option)); }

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

  // The mode the options given choose: of several, the one the fewest options may stand
  // in, whose refusal of the others says the most; the console dialogue's when none.
  unsigned mode() const {
    unsigned chosen = console;
    std::ptrdiff_t fewest = std::numeric_limits<std::ptrdiff_t>::max();
    for (const OptionSpec& option : option_specs()) {
      if (!chooses_mode(option) || !given(option)) continue;
      const std::ptrdiff_t standing =
          std::count_if(option_specs().begin(), option_specs().end(),
                        [&](const OptionSpec& other) { return (other.modes & option.modes) != 0; });
      if (standing < fewest) {
        chosen = option.modes;
        fewest = standing;
      }
    }
    return chosen;
  }

  // Options given that do not stand in `mode`, refused before any is taken: by the mode's
  // option that names the ones it takes, or, without the option of their mode, by the
  // option that names itself or else all together.
  std::optional<std::string> mode_conflict(unsigned mode) const {
    std::vector<const OptionSpec*> misplaced;
    for (const OptionSpec& option : option_specs()) {
      if ((option.modes & mode) == 0 && given(option)) misplaced.push_back(&option);
    }
    if (misplaced.empty()) return std::nullopt;
    if (const OptionSpec* chooser = chooser_of(mode)) {
      if (chooser->refused_value == nullptr) return std::nullopt;  // refused where taken
      const std::string others = options_of(mode);
      return long_name(*chooser) + " " + chooser->refused_value +
             (others.empty() ? " takes no other option" : " takes only " + others);
    }
    for (const OptionSpec* option : misplaced) {
      if (option->refused_value != nullptr) {
        return long_name(*option) + " " + option->refused_value + " needs " +
               shown(*chooser_of(option->modes));
      }
    }
    // The options every mode but --merge takes.
    return "options other than " + options_of(console | batch_mode | compare) + " need " +
           shown(*chooser_of(misplaced.front()->modes));
  }

  // Two options that do not stand together, reported where the first of them would be
  // taken: one and the option it excludes, or an option not of `mode` and the mode's option.
  std::optional<std::string> pair_conflict(const OptionSpec& option, unsigned mode) const {
    const OptionSpec* other = nullptr;
    if (option.excludes != nullptr && given(option.excludes)) {
      other = &spec(option.excludes);
    } else if ((option.modes & mode) == 0) {
      other = chooser_of(mode);
    }
    if (other == nullptr) return std::nullopt;
    return long_name(option) + " and " + long_name(*other) + " exclude each other";
  }

  // In a scan, an option given without one it needs, worded with the values' names.
  std::optional<std::string> unmet_need() const {
    std::vector<std::string> names;
    for (const OptionSpec& option : option_specs()) {
      if (given(option)) names.push_back(long_name(option).substr(2));
    }
    const std::vector<std::string_view> given_names(names.begin(), names.end());
    const capture::OptionNeed* need = capture::unmet_scan_need(given_names);
    if (need == nullptr) return std::nullopt;
    return need->refusal(shown(spec("--" + std::string(need->option))) + " in a batch",
                         "--" + std::string(need->needed));
  }

  std::string value(std::string_view name) const {
    return app_.get_option(std::string(name))->results().front();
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

// The synopsis of each mode, as the words after "capture " ('~' tying the words of one
// option): the console dialogue's, then each mode's in the order of the options choosing
// them, their options in brackets, the run's before the computation's, an option it
// excludes as a choice beside it and, in a scan, an option that needs it inside its
// brackets; last the options that answer alone, as a choice.
std::vector<std::string> synopsis_words() {
  std::vector<unsigned> modes = {console};
  std::string answers_alone;
  for (const OptionSpec& option : option_specs()) {
    if (chooses_mode(option)) modes.push_back(option.modes);
    if (answers(option)) answers_alone += (answers_alone.empty() ? "" : "~|~") + shown(option, '~');
  }
  std::vector<std::string> lines;
  for (const unsigned mode : modes) {
    std::string words;
    if (const OptionSpec* chooser = chooser_of(mode)) words = shown(*chooser, '~');
    for (const Part part : {Part::run, Part::computation}) {
      for (const OptionSpec& option : option_specs()) {
        const bool excluded_by_another =
            std::any_of(option_specs().begin(), option_specs().end(), [&](const OptionSpec& other) {
              return other.excludes != nullptr && other.excludes == long_name(option);
            });
        if (option.part != part || (option.modes & mode) == 0 ||
            option.chooses != Command::Kind::Interactive || excluded_by_another ||
            (mode == scan_mode && scan_need(option) != nullptr)) {
          continue;
        }
        std::string item = "[" + shown(option, '~');
        if (option.excludes != nullptr) item += "~|~" + shown(spec(option.excludes), '~');
        if (mode == scan_mode) {
          if (const capture::OptionNeed* need = scan_need(option, true)) {
            item += "~[" + shown(spec("--" + std::string(need->option)), '~') + "]";
          }
        }
        words += (words.empty() ? "" : " ") + item + "]";
      }
    }
    lines.push_back(words);
  }
  lines.push_back(answers_alone);
  return lines;
}

}  // namespace

Command parse_command_line(std::span<const std::string_view> arguments) {
  const Arguments line(arguments);
  for (const OptionSpec& option : option_specs()) {
    if (answers(option) && line.given(option)) return of_kind(option.chooses);
  }
  if (const std::optional<std::string> misuse = line.misuse_of_form()) return invalid(*misuse);
  const unsigned mode = line.mode();
  if (const std::optional<std::string> misuse = line.mode_conflict(mode)) return invalid(*misuse);

  const OptionSpec* chooser = chooser_of(mode);
  Command command = of_kind(chooser != nullptr ? chooser->chooses : Command::Kind::Interactive);
  for (const OptionSpec& option : option_specs()) {
    if (option.take == nullptr || !line.given(option)) continue;
    if (const std::optional<std::string> misuse = line.pair_conflict(option, mode)) {
      return invalid(*misuse);
    }
    const std::string name = long_name(option);
    const std::string value = option.value != nullptr ? line.value(name) : "";
    try {
      if (!option.take(command, value)) {
        return invalid(name + " needs " + option.wants + ", not '" + value + "'");
      }
    } catch (const std::invalid_argument& refused) {
      return invalid(refused.what());
    }
  }
  if (mode == scan_mode) {
    if (const std::optional<std::string> refused = line.unmet_need()) return invalid(*refused);
    const batch::ReactionEnergies& energies = command.batch.energies;
    if (const std::optional<std::string> refused =
            batch::unreadable_header({energies.at, energies.band})) {
      return invalid(*refused);
    }
  }
  return command;
}

std::vector<std::string> synopses() {
  std::vector<std::string> lines;
  for (std::string words : synopsis_words()) {
    std::replace(words.begin(), words.end(), '~', ' ');
    lines.push_back("capture " + words);
  }
  return lines;
}

std::string usage_text() {
  // The synopsis keeps its lines as long as they have always been.
  constexpr std::size_t synopsis_width = 81;
  std::string synopsis;
  for (const std::string& words : synopsis_words()) {
    synopsis +=
        filled(synopsis.empty() ? "usage: capture " : "       capture ", words, synopsis_width);
  }
  const std::string table(records::table_file_name);
  return synopsis + "\n" +
         filled("",
                "Without --batch capture asks at the console for one reaction, A1 Z1 A2 "
                "Z2, reads the nuclide table " +
                    table + " and writes " + listed(output_file_names()) +
                    " into the working directory. Then a line on the standard error~stream, "
                    "\"capture: warning: ...\", names each result that is not physical.") +
         "\n" + option_list() + "\n" + exit_status_paragraph();
}

}  // namespace driver
