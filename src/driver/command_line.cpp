#include "driver/command_line.h"

#include "records/run_files.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace driver {
namespace {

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

}  // namespace

Command parse_command_line(std::span<const std::string_view> arguments) {
  const auto given = [&](std::string_view flag) {
    return std::find(arguments.begin(), arguments.end(), flag) != arguments.end();
  };
  if (given("--help") || given("-h")) return of_kind(Command::Kind::Help);
  if (given("--version")) return of_kind(Command::Kind::Version);
  if (arguments.empty()) return of_kind(Command::Kind::Interactive);

  Command command = of_kind(Command::Kind::Batch);
  std::optional<std::string> reactions, table, out, jobs;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view flag = arguments[i];
    std::optional<std::string_view> value;
    if (const std::size_t equals = flag.find('='); flag.starts_with("--") && equals != flag.npos) {
      value = flag.substr(equals + 1);
      flag = flag.substr(0, equals);
    }
    std::optional<std::string>* option = flag == "--batch"   ? &reactions
                                         : flag == "--table" ? &table
                                         : flag == "--out"   ? &out
                                         : flag == "--jobs"  ? &jobs
                                                             : nullptr;
    if (option == nullptr) return invalid("unknown argument '" + std::string(arguments[i]) + "'");
    if (*option) return invalid("option " + std::string(flag) + " given twice");
    // The next argument is the value unless it is the next option.
    if (!value && i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
      value = arguments[++i];
    }
    if (!value || value->empty()) return invalid("option " + std::string(flag) + " needs a value");
    *option = std::string(*value);
  }
  if (!reactions) return invalid("options need --batch REACTIONS");
  command.batch.reactions = *reactions;
  if (table) command.batch.table = *table;
  if (out) command.batch.out = *out;
  if (jobs) {
    const std::optional<unsigned> count = positive_count(*jobs);
    if (!count) return invalid("--jobs needs a whole number of at least 1, not '" + *jobs + "'");
    command.batch.jobs = *count;
  }
  return command;
}

std::string usage_text() {
  return "usage: capture\n"
         "       capture --batch REACTIONS [--table FILE] [--out DIR] [--jobs N]\n"
         "       capture --help | --version\n"
         "\n"
         "Without arguments capture asks at the console for one reaction, A1 Z1 A2 Z2,\n"
         "reads the nuclide table " + std::string(records::table_file_name) + " and writes Potential.DAT, Bdis.dat, T.dat\n"
         "and sigma_cap.DAT into the working directory.\n"
         "\n"
         "  --batch REACTIONS  compute every reaction of the file REACTIONS, one\n"
         "                     \"A1 Z1 A2 Z2\" per line ('#' starts a comment), each in the\n"
         "                     directory DIR/<reaction> (for example DIR/16O_208Pb) with\n"
         "                     its four files and console.out, and write DIR/summary.csv\n"
         "  --table FILE       the nuclide table (default: " + std::string(records::table_file_name) + ")\n"
         "  --out DIR          where the reaction directories go (default: .)\n"
         "  --jobs N           reactions computed at once (default: one per core)\n"
         "  --help             show this text\n"
         "  --version          show the version\n"
         "\n"
         "Exit status: 0 when every reaction ran; in batch mode 1 when some line held no\n"
         "reaction or ended with a diagnostic; 2 for an invalid command line; otherwise\n"
         "the number of the diagnostic that ended the run.\n";
}

}  // namespace driver
