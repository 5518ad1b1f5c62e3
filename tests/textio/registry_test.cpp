// The registry of channels, diagnostics and exit statuses, the warning codes and the energy
// frames: every document, script and header comment that lists or quotes them says what the
// tables say.

#include "textio/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "capture/energies.h"
#include "capture/warning.h"
#include "core/output_files.h"

namespace {

// Reads a file named relative to SOURCE_DIR. A file that cannot be opened records a failure and
// yields an empty string, so the checks built on it fail without stopping the test.
std::string read_source(const std::filesystem::path& path) {
  std::ifstream in(std::filesystem::path(SOURCE_DIR) / path);
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// getline splits at line feeds only, so a CR stays on its line, and a last line without a line
// feed is still kept.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Strips spaces and backquotes from the ends only: "` 5 `" becomes "5", but "`x` (the default)"
// becomes "x` (the default)".
std::string trimmed(std::string cell) {
  const auto blank = [](char c) { return c == ' ' || c == '`'; };
  while (!cell.empty() && blank(cell.front())) cell.erase(cell.begin());
  while (!cell.empty() && blank(cell.back())) cell.pop_back();
  return cell;
}

// The rows of the Markdown table whose header row is `header`, each as its cells
// (without blanks and backquotes around them).
std::vector<std::vector<std::string>> markdown_table(const std::filesystem::path& document,
                                                     std::string_view header) {
  std::vector<std::vector<std::string>> rows;
  bool inside = false;
  // Only the first table under a line equal to the header is read. It ends at the first line not
  // starting with a bar, rows starting "|---" are skipped, and text after a row's last bar is
  // dropped: "| a | b c |" gives the cells a and b c.
  for (const std::string& line : lines_of(read_source(document))) {
    if (line == header) {
      inside = true;
      continue;
    }
    if (!inside) continue;
    if (!line.starts_with('|')) break;
    if (line.starts_with("|---")) continue;
    std::vector<std::string> cells;
    std::size_t start = 1;
    for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
      cells.push_back(trimmed(line.substr(start, bar - start)));
    }
    rows.push_back(cells);
  }
  EXPECT_FALSE(rows.empty()) << document << " has no table headed " << header;
  return rows;
}

std::vector<std::string> column(const std::vector<std::vector<std::string>>& rows, std::size_t k) {
  std::vector<std::string> cells;
  // at() throws on a row with fewer than k + 1 cells, and that fails the test.
  for (const std::vector<std::string>& row : rows) cells.push_back(row.at(k));
  return cells;
}

std::string number(textio::Diagnostic diagnostic) {
  return std::to_string(static_cast<int>(diagnostic));
}

// The text of the manual page between the line `from` and the next line starting `to`.
std::vector<std::string> man_page_section(const std::string& from, const std::string& to) {
  // The from line must match in full and is left out, as is the to line, which only needs to start
  // with to. The search for to begins after the from line, so from may itself start with to.
  // Without a to line, the section runs to the end.
  const std::vector<std::string> lines = lines_of(read_source("capture.1"));
  auto first = std::find(lines.begin(), lines.end(), from);
  EXPECT_NE(first, lines.end()) << from;
  if (first == lines.end()) return {};
  auto last = std::find_if(first + 1, lines.end(),
                           [&](const std::string& line) { return line.starts_with(to); });
  return {first + 1, last};
}

TEST(Registry, NumbersAndNamesDifferAndComeInOrder) {
  for (std::size_t i = 1; i < textio::channels.size(); ++i) {
    const int before = textio::channels[i - 1].unit, unit = textio::channels[i].unit;
    // Non-negative units must rise, then the negative ones must fall: 1, 5, -1, -4 passes, but a
    // non-negative unit after a negative one fails.
    EXPECT_TRUE(before >= 0 ? unit > before || unit < 0 : unit < before) << unit;
  }
  for (std::size_t i = 1; i < textio::diagnostics.size(); ++i) {
    EXPECT_LT(textio::diagnostics[i - 1].number, textio::diagnostics[i].number);
  }
  for (const textio::DiagnosticEntry& entry : textio::diagnostics) {
    // A severe diagnostic's number is the exit status: none may be one of the others.
    for (const textio::ExitStatusEntry& status : textio::exit_statuses) {
      EXPECT_NE(static_cast<int>(entry.number), static_cast<int>(status.status));
    }
    EXPECT_LT(static_cast<int>(entry.number), textio::stopped_by_signal_base);
  }
  for (std::size_t i = 0; i < capture::warning_codes.size(); ++i) {
    // Each warning code's id must equal its index in the table.
    EXPECT_EQ(static_cast<std::size_t>(capture::warning_codes[i].id), i);
  }
}

// What a channel reads or writes as the documents name it: its own words, or the name of
// the output file or run record it writes.
std::string channel_file(const textio::ChannelEntry& channel) {
  // The channel's own file text comes first. For the run record or an output file, the name is
  // backquoted and then trimmed, which strips those quotes again.
  if (!channel.file.empty()) return trimmed(std::string(channel.file));
  if (channel.unit == textio::unit::run_record) {
    return trimmed("`" + std::string(capture::run_record_name) + "`");
  }
  for (const capture::OutputFile& file : capture::detail::output_files) {
    if (file.unit == channel.unit) return trimmed("`" + std::string(file.name) + "`");
  }
  // The empty string returned here is a prefix of any cell, so only this failure reports the gap.
  ADD_FAILURE() << "channel " << channel.unit << " names no file";
  return {};
}

TEST(Registry, DiagnosticsDocumentListsEveryChannelDiagnosticAndStatus) {
  const std::filesystem::path document = "docs/diagnostics.md";
  const auto units = markdown_table(document, "| unit | file |");
  ASSERT_EQ(units.size(), textio::channels.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::string unit = std::to_string(textio::channels[i].unit);
    // The document writes a negative unit with the Unicode minus sign U+2212 in place of the
    // hyphen.
    if (unit.starts_with('-')) unit.replace(0, 1, "\u2212");
    EXPECT_EQ(units[i][0], unit);
    // Only a prefix is checked, so the file cell may say more after the name.
    EXPECT_TRUE(units[i][1].starts_with(channel_file(textio::channels[i])))
        << units[i][1];
  }

  const auto diagnostics = markdown_table(document, "| N | text | when |");
  ASSERT_EQ(diagnostics.size(), textio::diagnostics.size());
  std::string severe;
  for (std::size_t i = 0; i < diagnostics.size(); ++i) {
    const textio::DiagnosticEntry& entry = textio::diagnostics[i];
    EXPECT_EQ(diagnostics[i][0], number(entry.number));
    EXPECT_EQ(diagnostics[i][1], entry.text);
    // Severe numbers are joined in registry order with ", ", so two severe entries numbered 24 and
    // 59 would give "24, 59".
    if (textio::is_severe(entry.number))
      severe += (severe.empty() ? "" : ", ") + number(entry.number);
  }

  const auto statuses = markdown_table(document, "| status | meaning |");
  std::vector<std::string> expected;
  for (const textio::ExitStatusEntry& entry : textio::exit_statuses)
    expected.emplace_back(entry.shown);
  // The status table must list every exit status's shown text in order, then one last row holding
  // that list of severe numbers.
  expected.push_back(severe);
  EXPECT_EQ(column(statuses, 0), expected);
}

TEST(Registry, ManualPageListsEveryChannelDiagnosticAndStatus) {
  // "Units: 1 the nuclide table, ..., \-4 standard input." with the file names in roff.
  std::string units_text;
  bool in_units = false;
  // The units paragraph runs from its "Units:" line up to the first .TP in the DIAGNOSTICS
  // section.
  for (const std::string& line : man_page_section(".SH DIAGNOSTICS", ".SH ")) {
    if (line.starts_with("Units:")) in_units = true;
    if (in_units && line == ".TP") break;
    if (in_units) units_text += line + "\n";
  }
  std::vector<int> listed;
  // A unit is a run of digits after the start, a blank or a line feed, and before a blank or a
  // line feed, with roff's \- as its minus: "\-4 standard" gives -4, while "4," is not taken.
  const std::regex unit_number(R"((^|[ \n])(\\-)?(\d+)(?=[ \n]))");
  for (std::sregex_iterator it(units_text.begin(), units_text.end(), unit_number), end; it != end;
       ++it) {
    listed.push_back(((*it)[2].matched ? -1 : 1) * std::stoi((*it)[3]));
  }
  std::vector<int> expected_units;
  for (const textio::ChannelEntry& channel : textio::channels)
    expected_units.push_back(channel.unit);
  EXPECT_EQ(listed, expected_units) << units_text;

  // ".B N" and, on the next line, the text.
  const std::vector<std::string> diagnostics = man_page_section(".SH DIAGNOSTICS", ".SH ");
  std::vector<std::string> numbers, texts;
  for (std::size_t i = 0; i + 1 < diagnostics.size(); ++i) {
    // Each .TP followed by a ".B N" line counts as a diagnostic: N is its number, and the next
    // line is its text, which need only start with the registry text. Every such entry in the
    // section counts, so the totals must match exactly.
    if (diagnostics[i] != ".TP" || !diagnostics[i + 1].starts_with(".B ")) continue;
    numbers.push_back(diagnostics[i + 1].substr(3));
    texts.push_back(i + 2 < diagnostics.size() ? diagnostics[i + 2] : "");
  }
  ASSERT_EQ(numbers.size(), textio::diagnostics.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_EQ(numbers[i], number(textio::diagnostics[i].number));
    EXPECT_TRUE(texts[i].starts_with(textio::diagnostics[i].text)) << texts[i];
  }

  const std::vector<std::string> statuses = man_page_section(".SH EXIT STATUS", ".SH ");
  std::vector<std::string> shown;
  for (std::size_t i = 0; i + 1 < statuses.size(); ++i) {
    if (statuses[i] != ".TP") continue;
    std::string item = statuses[i + 1];
    if (item.starts_with(".B ")) shown.push_back(item.substr(3));
    // A .BR entry loses its macro, its double quotes and runs of blanks: .BR a "b  c" gives "a b
    // c". The .B test above never takes .BR, since it needs a blank third.
    if (item.starts_with(".BR ")) {
      item.erase(0, 4);
      std::erase(item, '"');
      shown.push_back(std::regex_replace(item, std::regex(" +"), " "));
    }
  }
  std::vector<std::string> expected;
  for (const textio::ExitStatusEntry& entry : textio::exit_statuses)
    expected.emplace_back(entry.shown);
  EXPECT_EQ(shown, expected);
}

TEST(Registry, WarningCodesAreListedWhereverTheyAreDocumented) {
  std::vector<std::string> codes;
  for (const capture::WarningCodeEntry& entry : capture::warning_codes)
    codes.emplace_back(entry.code);
  // Both documents must list every code in registry order and nothing else.
  EXPECT_EQ(column(markdown_table("docs/warnings.md", "| code | when | what follows |"), 0), codes);
  EXPECT_EQ(column(markdown_table("docs/batch.md", "| code | meaning |"), 0), codes);
}

// The backquoted words of a document's passage that ends at the first `to` and starts at
// the last `from` before it, without the quotes of a Python string: `Ecm`, `"Elab"`.
std::vector<std::string> backquoted(const std::filesystem::path& document, std::string_view from,
                                    std::string_view to) {
  const std::string text = read_source(document);
  // Without a to, rfind searches the whole text, but the guard below then returns nothing.
  const std::size_t end = text.find(to);
  const std::size_t start = text.rfind(from, end);
  EXPECT_NE(end, std::string::npos) << document << " has no " << to;
  EXPECT_NE(start, std::string::npos) << document << " has no " << from << " before " << to;
  if (end == std::string::npos || start == std::string::npos) return {};
  const std::string passage = text.substr(start + from.size(), end - start - from.size());
  // A backquoted run with a double quote inside it, rather than at its ends, does not match.
  const std::regex word("`\"?([^`\"]+)\"?`");
  std::vector<std::string> words;
  for (std::sregex_iterator it(passage.begin(), passage.end(), word), last; it != last; ++it) {
    words.push_back((*it)[1]);
  }
  return words;
}

TEST(Registry, EnergyFramesAreListedWhereverTheyAreDocumented) {
  std::vector<std::string> words, names;
  for (const capture::EnergyFrameEntry& frame : capture::energy_frames) {
    words.emplace_back(frame.word);
    names.emplace_back(frame.name);
  }
  // The table of the frames: each one's word (the default's marked, the name beside a
  // word that differs) and what the energy is.
  const std::vector<std::vector<std::string>> rows =
      markdown_table("docs/physics.md", "| frame | the energy | to the centre of mass |");
  ASSERT_EQ(rows.size(), std::size(capture::energy_frames));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const capture::EnergyFrameEntry& frame = capture::energy_frames[i];
    std::string cell = "`" + std::string(frame.word) + "`";
    // The default frame is the one a default-constructed EnergySpec holds.
    if (frame.id == capture::EnergySpec{}.frame) cell += " (the default)";
    if (frame.name != frame.word) cell += " (also `" + std::string(frame.name) + "`)";
    // trimmed strips only the leading backquote when a note follows, as markdown_table does to the
    // document's cell, so "`x` (the default)" compares as "x` (the default)" on both sides.
    EXPECT_EQ(rows[i].at(0), trimmed(cell));
    EXPECT_EQ(rows[i].at(1), frame.doc);
  }
  // The words as an energy list writes them.
  EXPECT_EQ(backquoted("docs/batch.md", "a list and ranges in the frame", ". Each energy"), words);
  EXPECT_EQ(backquoted("README.md", "the energies one names", ", as a list"), words);
  std::vector<std::string> man_page;
  // The manual's words are the .B lines after .I FRAME, up to the next .BR line or the first line
  // holding "for example".
  for (const std::string& line : man_page_section(".I FRAME", ".BR ")) {
    if (line.find("for example") != std::string::npos) break;
    if (line.starts_with(".B ")) man_page.push_back(line.substr(3));
  }
  EXPECT_EQ(man_page, words);
  // The names as Python takes them and a Result's attributes.
  EXPECT_EQ(backquoted("docs/python.md", "in `frame`:", ". The frames, the laboratory"), names);
  EXPECT_EQ(backquoted("docs/python.md", "in `frame` (", "), computed"), names);
  EXPECT_EQ(backquoted("docs/python.md", "against the energy `x`,", " (measured points"), names);
  // The passage starts at the line start just before the header " | the energies in each frame",
  // so the backquoted cells that head the table give the names.
  EXPECT_EQ(backquoted("docs/python.md", "\n|", " | the energies in each frame"), names);
}

// The Slurm scripts take status 1, lines without a result, as a batch that ran.
TEST(Registry, SlurmScriptsTestTheStatusOfSomeLinesFailed) {
  // Every "status == N" test in each script must use this number, and each script must hold at
  // least one.
  const std::string lines_failed = std::to_string(textio::some_lines_failed);
  for (const char* script : {"tools/slurm/capture-array.sbatch", "tools/slurm/capture-slurm"}) {
    SCOPED_TRACE(script);
    const std::string text = read_source(script);
    const std::regex test(R"(status == (\d+))");
    int tests = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), test), end; it != end; ++it, ++tests) {
      EXPECT_EQ((*it)[1].str(), lines_failed);
    }
    EXPECT_GT(tests, 0);
  }
}

// Every quoted diagnostic line in a header, "severe (N): TEXT, unit U", has the text and
// a channel of the registry.
TEST(Registry, HeaderCommentsQuoteDiagnosticsAsTheyAre) {
  // The text runs up to the first character other than a letter, slash, blank or hyphen, so ",
  // unit U" is captured on its own. A number missing from the registry ends the whole test through
  // ASSERT_NE.
  const std::regex quoted(R"((severe|error) \((\d+)\): ([a-zA-Z/ -]+)(, unit (-?\d+))?)");
  int quotes = 0;
  for (const char* tree : {"include", "src"}) {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(SOURCE_DIR) / tree)) {
      // Only headers under include and src are read, each by its path relative to SOURCE_DIR.
      if (entry.path().extension() != ".h") continue;
      const std::string text = read_source(std::filesystem::relative(entry.path(), SOURCE_DIR));
      for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it) {
        ++quotes;
        SCOPED_TRACE(entry.path().string() + ": " + it->str());
        const int n = std::stoi((*it)[2]);
        const auto diagnostic = std::find_if(
            textio::diagnostics.begin(), textio::diagnostics.end(),
            [&](const textio::DiagnosticEntry& d) { return static_cast<int>(d.number) == n; });
        ASSERT_NE(diagnostic, textio::diagnostics.end());
        // A "severe" quote must name a severe diagnostic, and an "error" quote one that is not
        // severe.
        EXPECT_EQ((*it)[1] == "severe", textio::is_severe(diagnostic->number));
        EXPECT_EQ((*it)[3].str(), diagnostic->text);
        if ((*it)[5].matched) {
          const int unit = std::stoi((*it)[5]);
          EXPECT_TRUE(std::any_of(textio::channels.begin(), textio::channels.end(),
                                  [&](const textio::ChannelEntry& c) { return c.unit == unit; }));
        }
      }
    }
  }
  // At least four quotes must be found, so a pattern that matches nothing fails.
  EXPECT_GT(quotes, 3);
}

}  // namespace
