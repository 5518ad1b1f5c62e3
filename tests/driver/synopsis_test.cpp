// The synopsis: what it shows is what the command line takes, and the documents and the
// manual page show it as the program does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/command_line.h"
#include "support/test_files.h"

namespace {

using driver::Command;

// A synopsis read back: each element an option with its value, or a bracket holding one or
// more alternatives, each a sequence of elements.
struct Element {
  std::string option;
  std::string value;
  std::vector<std::vector<Element>> alternatives;  // a bracket's
};
using Sequence = std::vector<Element>;

// Reads elements up to the end of `words` or an unopened ']' or '|'.
Sequence sequence_of(const std::vector<std::string>& words, std::size_t& at) {
  Sequence elements;
  while (at < words.size() && words[at] != "]" && words[at] != "|") {
    Element element;
    if (words[at] == "[") {
      ++at;
      element.alternatives.push_back(sequence_of(words, at));
      while (at < words.size() && words[at] == "|") {
        ++at;
        element.alternatives.push_back(sequence_of(words, at));
      }
      EXPECT_TRUE(at < words.size() && words[at] == "]") << "a bracket is not closed";
      ++at;
    } else {
      element.option = words[at++];
      if (at < words.size() && !words[at].starts_with('-') && words[at] != "[" &&
          words[at] != "]" && words[at] != "|") {
        element.value = words[at++];
      }
    }
    elements.push_back(element);
  }
  return elements;
}

// The top level's alternatives of a synopsis line after "capture ".
std::vector<Sequence> read_synopsis(std::string line) {
  line = line.substr(std::string_view("capture ").size());
  for (const std::string bracket : {"[", "]"}) {
    line = std::regex_replace(line, std::regex("\\" + bracket), " " + bracket + " ");
  }
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  std::vector<Sequence> alternatives;
  std::size_t at = 0;
  alternatives.push_back(sequence_of(words, at));
  while (at < words.size() && words[at] == "|") alternatives.push_back(sequence_of(words, ++at));
  EXPECT_EQ(at, words.size()) << line;
  return alternatives;
}

// A value of each name the usage text gives one, which the option takes.
const std::map<std::string, std::string> sample_values = {
    {"REACTIONS", "r"}, {"NUCLEI", "48Ca+249Bk"},
    {"SPEC", "E*=30"},  {"FILE", "t.txt"},
    {"DIR", "d"},       {"N", "2"},
    {"K/N", "1/2"},     {"LIST", "sigma"},
    {"LEVEL", "0.68"},  {"MEASURED", "m.csv"},
};

// The arguments of `elements`, each bracket's alternative `choice` (or its last), leaving
// out the brackets `left_out` (numbered in the order they open) and the options of the
// bracket `bare` (its inner brackets kept).
struct Arguments {
  std::size_t choice = 0;
  std::set<int> left_out = {};
  int bare = -1;
};

int brackets_in(const Sequence& elements) {
  int count = 0;
  for (const Element& element : elements) {
    if (element.alternatives.empty()) continue;
    ++count;
    for (const Sequence& alternative : element.alternatives) count += brackets_in(alternative);
  }
  return count;
}

void add_arguments(const Sequence& elements, const Arguments& how, int& bracket, bool bare,
                   std::vector<std::string>& out) {
  for (const Element& element : elements) {
    if (element.alternatives.empty()) {
      if (bare) continue;
      out.push_back(element.option);
      if (!element.value.empty()) {
        const auto sample = sample_values.find(element.value);
        EXPECT_NE(sample, sample_values.end()) << "no sample value for " << element.value;
        if (sample != sample_values.end()) out.push_back(sample->second);
      }
      continue;
    }
    const int number = bracket++;
    const std::size_t chosen = std::min(how.choice, element.alternatives.size() - 1);
    for (std::size_t i = 0; i < element.alternatives.size(); ++i) {
      if (i == chosen && !how.left_out.contains(number)) {
        add_arguments(element.alternatives[i], how, bracket, number == how.bare, out);
      } else {
        bracket += brackets_in(element.alternatives[i]);
      }
    }
  }
}

std::vector<std::string> arguments_of(const Sequence& elements, const Arguments& how = {}) {
  std::vector<std::string> out;
  int bracket = 0;
  add_arguments(elements, how, bracket, false, out);
  return out;
}

Command parse(const std::vector<std::string>& arguments) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  return driver::parse_command_line(views);
}

std::string joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += " " + argument;
  return text;
}

// The kind a synopsis line's first option chooses; the console dialogue's without one.
Command::Kind kind_of(const Sequence& elements) {
  const std::map<std::string, Command::Kind> chosen = {
      {"--batch", Command::Kind::Batch},     {"--merge", Command::Kind::Merge},
      {"--compare", Command::Kind::Compare}, {"--help", Command::Kind::Help},
      {"--version", Command::Kind::Version},
  };
  const auto found = elements.empty() ? chosen.end() : chosen.find(elements.front().option);
  return found == chosen.end() ? Command::Kind::Interactive : found->second;
}

// The brackets of `elements` in the order they open, each with the number of the bracket
// around it (-1 at the top) and its alternatives.
void brackets_of(const Sequence& elements, int parent,
                 std::vector<std::pair<int, const Element*>>& out) {
  for (const Element& element : elements) {
    if (element.alternatives.empty()) continue;
    const int number = static_cast<int>(out.size());
    out.emplace_back(parent, &element);
    for (const Sequence& alternative : element.alternatives) brackets_of(alternative, number, out);
  }
}

// The options of `elements`, in every alternative.
void options_in(const Sequence& elements, std::set<std::string>& out) {
  for (const Element& element : elements) {
    if (element.alternatives.empty()) out.insert(element.option);
    for (const Sequence& alternative : element.alternatives) options_in(alternative, out);
  }
}

// The arguments of each option of the usage text's option list, with a value it takes.
std::vector<std::vector<std::string>> listed_options() {
  std::vector<std::vector<std::string>> options;
  std::istringstream usage(driver::usage_text());
  const std::regex listed("^  (?:-h, )?(--[a-z-]+(?: [A-Z/]+)?) ");
  for (std::string line; std::getline(usage, line);) {
    std::smatch match;
    if (std::regex_search(line, match, listed)) {
      options.push_back(arguments_of(read_synopsis("capture " + match[1].str())[0]));
    }
  }
  return options;
}

TEST(Synopsis, ShowsWhichOptionsTheCommandLineTakesTogether) {
  const std::vector<std::vector<std::string>> options = listed_options();
  ASSERT_GE(options.size(), 10u);
  const std::vector<std::string> lines = driver::synopses();
  ASSERT_GE(lines.size(), 2u);
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const std::vector<Sequence> top = read_synopsis(line);
    for (const Sequence& elements : top) {
      const Command::Kind kind = kind_of(elements);
      // Everything shown goes together, with each choice of a bracket.
      for (const std::size_t choice : {0u, 1u}) {
        const std::vector<std::string> all = arguments_of(elements, {.choice = choice});
        const Command command = parse(all);
        EXPECT_EQ(command.kind, kind) << joined(all) << ": " << command.error;
      }
      std::vector<std::pair<int, const Element*>> brackets;
      brackets_of(elements, -1, brackets);
      for (int number = 0; number < static_cast<int>(brackets.size()); ++number) {
        // What is in brackets may be left out.
        const std::vector<std::string> fewer = arguments_of(elements, {.left_out = {number}});
        EXPECT_EQ(parse(fewer).kind, kind) << joined(fewer) << ": " << parse(fewer).error;
        // The alternatives of a bracket exclude each other.
        const Element& bracket = *brackets[static_cast<std::size_t>(number)].second;
        if (bracket.alternatives.size() > 1) {
          std::vector<std::string> both = arguments_of(elements);
          for (std::size_t choice = 1; choice < bracket.alternatives.size(); ++choice) {
            const std::vector<std::string> other = arguments_of(bracket.alternatives[choice]);
            both.insert(both.end(), other.begin(), other.end());
          }
          EXPECT_EQ(parse(both).kind, Command::Kind::Invalid) << joined(both);
        }
        // A bracket inside another needs the options of the one around it.
        if (const int parent = brackets[static_cast<std::size_t>(number)].first; parent >= 0) {
          const std::vector<std::string> alone = arguments_of(elements, {.bare = parent});
          EXPECT_EQ(parse(alone).kind, Command::Kind::Invalid) << joined(alone);
        }
      }
      if (kind == Command::Kind::Help || kind == Command::Kind::Version) continue;
      // An option the line does not show is refused beside it, but for those that answer
      // whatever stands beside them.
      std::set<std::string> shown;
      options_in(elements, shown);
      const std::vector<std::string> all = arguments_of(elements);
      for (const std::vector<std::string>& option : options) {
        const Command::Kind alone = parse(option).kind;
        if (shown.contains(option.front()) || alone == Command::Kind::Help ||
            alone == Command::Kind::Version) {
          continue;
        }
        std::vector<std::string> more = all;
        more.insert(more.end(), option.begin(), option.end());
        EXPECT_EQ(parse(more).kind, Command::Kind::Invalid) << joined(more);
      }
    }
  }
}

std::string read_source(const std::filesystem::path& path) {
  return test_support::read_file(std::filesystem::path(SOURCE_DIR) / path);
}

// `text` with each run of blanks made one blank, none at either end.
std::string single_spaced(const std::string& text) {
  std::istringstream in(text);
  std::string spaced;
  for (std::string word; in >> word;) spaced += (spaced.empty() ? "" : " ") + word;
  return spaced;
}

// The synopses of a Markdown document: each fenced block whose first line starts with
// "capture ", a command on each such line and the indented lines after it.
std::vector<std::string> markdown_synopses(const std::string& text) {
  std::vector<std::string> commands;
  std::istringstream in(text);
  bool fenced = false, synopsis = false, first = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("```")) {
      fenced = !fenced;
      first = fenced;
      synopsis = false;
      continue;
    }
    if (!fenced) continue;
    if (first) synopsis = line.starts_with("capture ");
    first = false;
    if (!synopsis) continue;
    if (line.starts_with("capture ")) {
      commands.push_back(single_spaced(line));
    } else {
      commands.back() += " " + single_spaced(line);
    }
  }
  return commands;
}

// The text a line of roff shows: a font macro's arguments (a quoted one as it is within its
// quotes), joined by blanks for .B and .I and run together for those that alternate two
// fonts (.BR, .IR, .RB, ...); a line of text as it is.
std::string roff_text(std::string line) {
  line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
  if (!line.starts_with('.')) return line;
  const std::smatch macro = [&] {
    std::smatch match;
    std::regex_search(line, match, std::regex(R"(^\.([A-Z]+) ?)"));
    return match;
  }();
  std::vector<std::string> arguments;
  const std::regex argument(R"x("([^"]*)"|(\S+))x");
  const std::string rest = macro.suffix();
  for (auto it = std::sregex_iterator(rest.begin(), rest.end(), argument);
       it != std::sregex_iterator(); ++it) {
    arguments.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
  }
  const std::string name = macro[1];
  std::string text;
  for (const std::string& word : arguments) {
    text += (name.size() == 1 && !text.empty() ? " " : "") + word;
  }
  return text;
}

// The commands of the manual page's SYNOPSIS, each ended by .br.
std::vector<std::string> man_page_synopses(const std::string& page) {
  std::vector<std::string> commands(1);
  std::istringstream in(page);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(".SH")) {
      if (inside) break;
      inside = line == ".SH SYNOPSIS";
      continue;
    }
    if (!inside) continue;
    if (line == ".br") {
      commands.emplace_back();
    } else {
      commands.back() += " " + roff_text(line);
    }
  }
  for (std::string& command : commands) command = single_spaced(command);
  return commands;
}

TEST(Synopsis, DocumentsShowTheProgramsSynopses) {
  const std::vector<std::string> program = driver::synopses();
  EXPECT_EQ(man_page_synopses(read_source("capture.1")), program);

  std::vector<std::filesystem::path> documents = {"README.md"};
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(SOURCE_DIR) / "docs")) {
    if (entry.path().extension() == ".md")
      documents.push_back(std::filesystem::relative(entry.path(), SOURCE_DIR));
  }
  std::size_t shown = 0;
  for (const std::filesystem::path& document : documents) {
    for (const std::string& command : markdown_synopses(read_source(document))) {
      ++shown;
      EXPECT_TRUE(std::find(program.begin(), program.end(), command) != program.end())
          << document << " shows the synopsis\n  " << command
          << "\nwhich is none of the program's (capture --help)";
    }
  }
  EXPECT_GT(shown, 0u) << "no document shows a synopsis";
}

}  // namespace
