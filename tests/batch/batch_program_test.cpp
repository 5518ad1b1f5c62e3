// Whole batches of the built program, held against separate console runs of the same
// reactions: every file byte for byte, the summary, the diagnostics and the exit status.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/program_run.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::record_count;
using test_support::tree;
using test_support::run_capture_program;
using test_support::TemporaryDirectory;
using test_support::write_file;

const char* const run_files[] = {"Potential.DAT", "Bdis.dat", "T.dat", "sigma_cap.DAT"};

// Complete runs, a repeated reaction, a shallow pocket, a comment-only line, a blank
// line and a line that is not a reaction.
const char* const reactions_list =
    "# projectiles on heavy targets\n"
    "16 8 208 82\n"
    "48, 20, 248, 96   # hot fusion\n"
    "80 34 208 82\r\n"
    "\n"
    "16 8 x 82\n"
    "12 6\n"
    "  12 6 12 6\n"
    "16 8 208 82\n";

struct ExpectedReaction {
  const char* directory;
  const char* console_input;
};
const ExpectedReaction reactions[] = {{"16O_208Pb", "16 8 208 82\n"},
                                      {"48Ca_248Cm", "48 20 248 96\n"},
                                      {"80Se_208Pb", "80 34 208 82\n"},
                                      {"12C_12C", "12 6 12 6\n"},
                                      {"16O_208Pb_2", "16 8 208 82\n"}};

// Splits CSV records (CR LF ends, fields quoted when they hold a comma).
std::vector<std::vector<std::string>> parse_csv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row(1);
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        row.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        row.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      rows.push_back(row);
      row.assign(1, "");
      ++i;
    } else {
      row.back() += c;
    }
  }
  EXPECT_EQ(row, std::vector<std::string>(1)) << "last record without its line end";
  return rows;
}

// The summary field, parsed, in the F9.3 form the console report prints it.
std::string as_printed(const std::string& field) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  EXPECT_TRUE(error == std::errc() && end == field.data() + field.size()) << field;
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
  return std::string(text, result.ptr);
}

// The numbers after '=' of the console record that starts with `label`.
std::vector<std::string> report_values(const std::string& console, const std::string& label) {
  const std::size_t start = console.find(label);
  EXPECT_NE(start, std::string::npos) << label;
  const std::size_t from = start + label.size();
  std::istringstream line(console.substr(from, console.find('\r', from) - from));
  std::vector<std::string> values;
  for (std::string value; line >> value;) values.push_back(value);
  return values;
}

class BatchRun : public testing::Test {
 protected:
  void SetUp() override {
    write_file(dir / "WS4_Beta4.txt", test_support::reference_table());
    write_file(dir / "reactions.txt", reactions_list);
  }

  test_support::ProgramRun batch(const std::vector<std::string>& arguments) {
    return run_capture_program(dir.path(), "", arguments);
  }

  TemporaryDirectory dir;
};

TEST_F(BatchRun, WritesEachReactionAsASeparateConsoleRunWould) {
  // Files an earlier batch left behind must not survive a shallow-pocket stop.
  fs::create_directories(dir / "out" / "80Se_208Pb");
  write_file(dir / "out" / "80Se_208Pb" / "T.dat", "stale\r\n");

  const auto run = batch({"--batch", "reactions.txt", "--out", "out", "--jobs", "2"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");

  for (const ExpectedReaction& reaction : reactions) {
    SCOPED_TRACE(reaction.directory);
    TemporaryDirectory alone;
    write_file(alone / "WS4_Beta4.txt", test_support::reference_table());
    const auto console_run = run_capture_program(alone.path(), reaction.console_input);
    ASSERT_EQ(console_run.status, 0);
    const fs::path batch_dir = dir / "out" / reaction.directory;
    EXPECT_EQ(read_file(batch_dir / "console.out"), console_run.output);
    for (const char* name : run_files) {
      EXPECT_EQ(read_file(batch_dir / name), read_file(alone / name)) << name;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(batch_dir)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // The table is read in place, not copied; the run record is the batch's own.
    EXPECT_EQ(names, (std::vector<std::string>{"Bdis.dat", "Potential.DAT", "T.dat", "console.out",
                                               "run.txt", "sigma_cap.DAT"}));
  }
}

TEST_F(BatchRun, SummarisesEveryLineWithTheValuesTheRunsReport) {
  const auto run = batch({"--batch", "reactions.txt", "--out", "out"});
  ASSERT_EQ(run.status, 1);
  const auto rows = parse_csv(read_file(dir / "out" / "summary.csv"));
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{
                         "line", "reaction", "end", "A1", "Z1", "A2", "Z2", "B0", "RB0", "Vpocket",
                         "Bcap", "RB", "Bm", "hw", "hw0", "W1", "Qvalue", "Estar", "mu",
                         "energies", "warnings"}));
  const std::vector<std::vector<std::string>> heads = {
      {"2", "16O_208Pb", "complete", "16", "8", "208", "82"},
      {"3", "48Ca_248Cm", "complete", "48", "20", "248", "96"},
      {"4", "80Se_208Pb", "shallow_pocket", "80", "34", "208", "82"},
      {"6", "16 8 x 82", "error 59", "", "", "", ""},
      {"7", "12 6", "error 24", "", "", "", ""},
      {"8", "12C_12C", "complete", "12", "6", "12", "6"},
      {"9", "16O_208Pb_2", "complete", "16", "8", "208", "82"}};
  for (std::size_t i = 0; i < heads.size(); ++i) {
    const std::vector<std::string>& row = rows[i + 1];
    SCOPED_TRACE(row[1]);
    ASSERT_EQ(row.size(), rows[0].size());
    EXPECT_EQ(std::vector<std::string>(row.begin(), row.begin() + 7), heads[i]);
    const auto field = [&](const char* column) {
      const auto at = std::find(rows[0].begin(), rows[0].end(), column) - rows[0].begin();
      return row[static_cast<std::size_t>(at)];
    };
    const fs::path run_dir = dir / "out" / row[1];
    EXPECT_EQ(field("warnings"), "");  // ordinary reactions, in the table
    if (row[2] == "complete") {
      const std::string console = read_file(run_dir / "console.out");
      const auto barrier = report_values(console, "Bm, RB, hw, W1, Bcap =");
      const auto compound = report_values(console, "B0, Qvalue, hw0,  E* =");
      EXPECT_EQ((std::vector<std::string>{as_printed(field("Bm")), as_printed(field("RB")),
                                          as_printed(field("hw")), as_printed(field("W1")),
                                          as_printed(field("Bcap"))}),
                barrier);
      EXPECT_EQ((std::vector<std::string>{as_printed(field("B0")), as_printed(field("Qvalue")),
                                          as_printed(field("hw0")), as_printed(field("Estar"))}),
                compound);
      // sigma_cap.DAT: reaction, header, empty record, the energies, empty record, summary.
      EXPECT_EQ(field("energies"),
                std::to_string(record_count(read_file(run_dir / "sigma_cap.DAT")) - 5));
    } else if (row[2] == "shallow_pocket") {
      const auto message = report_values(read_file(run_dir / "console.out"), "Bcap =");
      ASSERT_EQ(message.size(), 2u);
      EXPECT_EQ(as_printed(field("Bcap")), message[0]);
      EXPECT_GT(std::stod(field("B0")), std::stod(field("Bcap")));
      for (const char* column :
           {"RB", "Bm", "hw", "hw0", "W1", "Qvalue", "Estar", "mu", "energies"}) {
        EXPECT_EQ(field(column), "") << column;
      }
    } else {
      for (std::size_t column = 7; column < row.size(); ++column) EXPECT_EQ(row[column], "");
    }
  }
  // Full double precision: the barrier of 16O + 208Pb has more digits than any report shows.
  EXPECT_GT(rows[1][12].size(), 12u);  // Bm
}

TEST_F(BatchRun, ReportsLinesThatHoldNoReactionByLineNumber) {
  const auto run = batch({"--batch", "reactions.txt", "--out", "out"});
  const std::string list = (dir / "reactions.txt").string();
  EXPECT_EQ(run.errors,
            "line 6: capture: severe (59): list-directed I/O syntax error, unit 2, file " + list +
                "\nline 6: capture: at line 6, column 6 of " + list + ": 'x'\n" +
                "line 7: capture: severe (24): end-of-file during read, unit 2, file " + list +
                "\nline 7: capture: at line 7, column 5 of " + list + ": the input ends\n");
}

// A list line longer than 1 MiB, a comment here, fails alone as that line's error 66,
// reported by its first bytes; the batch goes on with the other lines.
TEST_F(BatchRun, FailsAnOverlongListLineAloneAndGoesOn) {
  write_file(dir / "reactions.txt",
             "16 8 208 82\n# " + std::string(std::size_t{1} << 20, 'x') + "\n12 6 12 6\n");
  const auto run = batch({"--batch", "reactions.txt", "--out", "out", "--summary-only"});
  EXPECT_EQ(run.status, 1);
  const auto rows = parse_csv(read_file(dir / "out" / "summary.csv"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1][2], "complete");
  EXPECT_EQ(rows[2][0], "2");
  EXPECT_EQ(rows[2][2], "error 66");
  EXPECT_EQ(rows[3][2], "complete");
  EXPECT_TRUE(run.errors.starts_with("line 2: capture: severe (66): input record too long, unit "
                                     "2, file " +
                                     (dir / "reactions.txt").string() + "\n"))
      << run.errors.substr(0, 1000);
  EXPECT_LT(run.errors.size(), 1000u) << "an outsized message";
}

TEST_F(BatchRun, GivesTheSameResultsOnOneThreadAndOnTwo) {
  const auto one = batch({"--batch", "reactions.txt", "--out", "one", "--jobs", "1"});
  const auto two = batch({"--batch=reactions.txt", "--out=two", "--jobs=2"});
  EXPECT_EQ(one.status, two.status);
  EXPECT_EQ(one.errors, two.errors);
  const auto one_files = tree(dir / "one");
  EXPECT_EQ(one_files.size(), 5u * 6u + 1u);
  EXPECT_TRUE(one_files == tree(dir / "two"));
}

TEST_F(BatchRun, LooksUpThePartnersAsAConsoleRunDoes) {
  // A null deformation keeps the value of the record read before: for the first record
  // of a lookup, the last one the load read. The matching 16O record is the first.
  const std::string table = "16,8,-3.2938,,-0.1\n" + test_support::reference_table();
  write_file(dir / "WS4_Beta4.txt", table);
  write_file(dir / "reactions.txt", "16 8 208 82\n16 8 208 82\n");
  ASSERT_EQ(batch({"--batch", "reactions.txt", "--out", "out", "--jobs", "2"}).status, 0);

  TemporaryDirectory alone;
  write_file(alone / "WS4_Beta4.txt", table);
  const auto console_run = run_capture_program(alone.path(), "16 8 208 82\n");
  for (const char* reaction : {"16O_208Pb", "16O_208Pb_2"}) {
    EXPECT_EQ(read_file(dir / "out" / reaction / "console.out"), console_run.output);
    EXPECT_EQ(read_file(dir / "out" / reaction / "sigma_cap.DAT"),
              read_file(alone / "sigma_cap.DAT"));
  }
  // The carried value counts: with a deformation of 0 the width W1 differs.
  write_file(alone / "WS4_Beta4.txt", "16,8,-3.2938,0,-0.1\n" + test_support::reference_table());
  EXPECT_NE(run_capture_program(alone.path(), "16 8 208 82\n").output, console_run.output);
}

TEST_F(BatchRun, ReportsATableFailureOfOneReactionAndRunsTheOthers) {
  // A blank line after the last record ends every lookup that has not matched by then.
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table() + "\n");
  write_file(dir / "reactions.txt", "16 8.5 208 82\n16 8 208 82\n");
  const auto run = batch({"--batch", "reactions.txt", "--out", "out"});

  TemporaryDirectory alone;
  write_file(alone / "WS4_Beta4.txt", test_support::reference_table() + "\n");
  const auto console_run = run_capture_program(alone.path(), "16 8.5 208 82\n");
  ASSERT_EQ(console_run.status, 24);
  EXPECT_EQ(run.status, 1);
  // The diagnostic names the same table file: alone's differs only in its directory.
  const std::string table_diagnostic =
      "capture: severe (24): end-of-file during read, unit 1, file ";
  EXPECT_EQ(console_run.errors, table_diagnostic + (alone / "WS4_Beta4.txt").string() +
                                    "\ncapture: at line 10414, column 1 of " +
                                    (alone / "WS4_Beta4.txt").string() + ": the input ends\n");
  EXPECT_EQ(run.errors, "line 1: " + table_diagnostic + (dir / "WS4_Beta4.txt").string() +
                            "\nline 1: capture: at line 10414, column 1 of " +
                            (dir / "WS4_Beta4.txt").string() + ": the input ends\n");
  const fs::path failed = dir / "out" / "A16Z8.5_208Pb";
  EXPECT_EQ(read_file(failed / "console.out"), console_run.output);
  for (const char* name : run_files) {
    EXPECT_EQ(read_file(failed / name), read_file(alone / name)) << name;
  }
  const auto rows = parse_csv(read_file(dir / "out" / "summary.csv"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][2], "error 24");
  EXPECT_EQ(rows[2][2], "complete");
}

TEST_F(BatchRun, ReportsTheDiagnosticsAndWarningsOfAReactionThatRunsOn) {
  // The shallow-pocket message cannot show a pocket of -500 MeV in its field: asterisks.
  // The scan found neither barrier nor pocket: warnings, after the diagnostic.
  write_file(dir / "reactions.txt", "40000 20 208 82\n");
  const auto run = batch({"--batch", "reactions.txt", "--out", "out"});
  const auto console_run = run_capture_program(dir.path(), "40000 20 208 82\n");
  const fs::path console_file = dir / "out" / "40000Ca_208Pb" / "console.out";
  const std::string diagnostic = "capture: error (63): output conversion error, unit -1, file ";
  const std::string warnings[] = {
      "capture: warning: no barrier found beyond the touching radius (B0 = 0): the potential "
      "there never rises above 0 MeV, so B0 and all that follows from it are not physical; do "
      "not use the results of this reaction\n",
      "capture: warning: no capture pocket found at or inside the touching radius: Vpocket stays "
      "at its start value of 500 MeV, so the pocket depth Bcap and all that follows from it are "
      "not physical; do not use the results of this reaction\n"};
  EXPECT_EQ(console_run.errors, diagnostic + "/dev/stdout\n" + warnings[0] + warnings[1]);
  EXPECT_EQ(run.errors, "line 1: " + diagnostic + console_file.string() + "\n" +
                            "line 1: " + warnings[0] + "line 1: " + warnings[1]);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read_file(console_file), console_run.output);
  const auto rows = parse_csv(read_file(dir / "out" / "summary.csv"));
  EXPECT_EQ(rows[1][2], "shallow_pocket");
  EXPECT_EQ(rows[1].back(), "no-barrier;no-pocket");
}

TEST_F(BatchRun, StrictGivesStatus3ForAWarningUnlessALineFailed) {
  write_file(dir / "warns.txt", "16 8 208 82\n8 16 82 208\n");
  write_file(dir / "fails.txt", "8 16 82 208\n16 8 x 82\n");
  write_file(dir / "clean.txt", "16 8 208 82\n");
  struct Case {
    const char* list;
    int status;
    int strict_status;
  };
  for (const Case& c :
       {Case{"warns.txt", 0, 3}, Case{"fails.txt", 1, 1}, Case{"clean.txt", 0, 0}}) {
    SCOPED_TRACE(c.list);
    const auto run = batch({"--batch", c.list, "--out", "plain"});
    const auto strict = batch({"--batch", c.list, "--out", "strict", "--strict"});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(strict.status, c.strict_status);
    // Apart from the status, --strict changes nothing.
    EXPECT_EQ(strict.errors, run.errors);
    EXPECT_TRUE(tree(dir / "strict") == tree(dir / "plain"));
  }
  // A resumed batch keeps the earlier rows, computing nothing again, and their warnings count.
  ASSERT_EQ(batch({"--batch", "warns.txt", "--out", "resumed"}).status, 0);
  const auto resumed = batch({"--batch", "warns.txt", "--out", "resumed", "--resume", "--strict"});
  EXPECT_EQ(resumed.status, 3);
  EXPECT_EQ(resumed.errors, "");
}

TEST_F(BatchRun, ReadsNuclideNotationAsTheNumbersItStandsFor) {
  write_file(dir / "numbers.txt", "48 20 248 96\n16 8 208 82\n80 34 208 82\n");
  write_file(dir / "notation.txt",
             "48Ca 248Cm\n"
             "16o + 208PB   # any letter case\n"
             "Se-80+Pb-208\n"
             "48Xx 248Cm\n");
  const auto numbers = batch({"--batch", "numbers.txt", "--out", "numbers"});
  const auto notation = batch({"--batch", "notation.txt", "--out", "notation"});
  EXPECT_EQ(numbers.status, 0);
  EXPECT_EQ(notation.status, 1);
  EXPECT_EQ(notation.errors,
            "line 4: capture: severe (59): list-directed I/O syntax error, unit 2, file " +
                (dir / "notation.txt").string() + "\nline 4: capture: at line 4, column 1 of " +
                (dir / "notation.txt").string() + ": '48Xx'\n"
                "line 4: capture: unknown element symbol \"Xx\" in \"48Xx\": symbols run from H "
                "(Z = 1) to Ds (Z = 110)\n");
  auto files = tree(dir / "notation");
  auto number_files = tree(dir / "numbers");
  // The summaries differ in the unread line only.
  const std::string summary = files.extract("summary.csv").mapped();
  const std::string number_summary = number_files.extract("summary.csv").mapped();
  EXPECT_EQ(summary.substr(0, number_summary.size()), number_summary);
  EXPECT_EQ(summary.substr(number_summary.size()), "4,48Xx 248Cm,error 59,,,,,,,,,,,,,,,,,,\r\n");
  EXPECT_TRUE(files == number_files);
}

// Whatever files the batch keeps, it stays out of a directory a console run writes.
TEST_F(BatchRun, LeavesADirectoryInUseToTheRunWritingIt) {
  const fs::path busy = dir / "out" / "16O_208Pb";
  fs::create_directories(busy);
  fs::create_symlink(dir / "WS4_Beta4.txt", busy / "WS4_Beta4.txt");
  const std::string earlier = " an earlier run\r\n";
  for (const char* name : run_files) write_file(busy / name, earlier);
  test_support::RunAtPrompt console_run(busy);
  ASSERT_TRUE(console_run.wait_for_prompt());

  write_file(dir / "reactions.txt", "16 8 208 82\n12 6 12 6\n");
  for (const char* files : {"all", "potential,bdis,t,console"}) {
    SCOPED_TRACE(files);
    const auto run = batch({"--batch", "reactions.txt", "--out", "out", "--files", files});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "line 1: capture: severe (75): file is in use by another run, unit 3, file " +
                  (busy / "sigma_cap.DAT").string() + "\n");
    const auto rows = parse_csv(read_file(dir / "out" / "summary.csv"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][2], "error 75");
    EXPECT_EQ(rows[2][2], "complete");
    // Nothing of the run at its prompt was removed or emptied.
    for (const char* name : run_files) EXPECT_EQ(read_file(busy / name), earlier) << name;
    EXPECT_FALSE(fs::exists(busy / "console.out"));
  }
  EXPECT_EQ(console_run.answer("16 8 208 82\n").status, 0);
}

// A second batch into the summary another batch is writing ends at once with 75; the
// first ends as if alone. Its list is long enough to outlast the second batch and the
// merge on a quiet machine too.
TEST_F(BatchRun, RefusesASecondBatchIntoTheSameSummary) {
  std::string list;
  for (int i = 0; i < 1200; ++i) list += "16 8 208 82\n";
  write_file(dir / "reactions.txt", list);
  ASSERT_EQ(batch({"--batch", "reactions.txt", "--out", "alone", "--jobs", "1"}).status, 0);

  const fs::path journal = dir / "out" / "summary.csv.journal";
  test_support::StartedProgram first(dir.path(),
                                     {"--batch", "reactions.txt", "--out", "out", "--jobs", "1"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline &&
         !(fs::exists(journal) && record_count(read_file(journal)) > 2)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (const char* files : {"all", "sigma"}) {
    const auto second = batch({"--batch", "reactions.txt", "--out", "out", "--files", files});
    EXPECT_EQ(second.status, 75);
    EXPECT_EQ(second.output, "");
    EXPECT_EQ(second.errors, "capture: severe (75): file is in use by another run, unit 4, file " +
                                 (dir / "out" / "summary.csv").string() + "\n");
  }
  const auto merge = batch({"--merge", "out"});
  EXPECT_EQ(merge.status, 75);
  EXPECT_EQ(first.wait().status, 0);
  EXPECT_TRUE(tree(dir / "out") == tree(dir / "alone"));
}

// A lock that cannot be taken is a refusal, never a batch run unguarded: a link (to a
// file or to nothing), a directory or a named pipe planted under the lock's name ends a
// batch, a resumed batch and a merge at once with 76, the summary and the other
// batch's files untouched.
TEST_F(BatchRun, RefusesToRunWithoutItsLock) {
  write_file(dir / "reactions.txt", "16 8 208 82\n");
  const fs::path out = dir / "out";
  const fs::path lock = out / "summary.csv.lock";
  const std::string earlier = "earlier summary\r\n";
  write_file(dir / "elsewhere.txt", "");
  const std::vector<std::function<void()>> plants = {
      [&] { fs::create_symlink(dir / "elsewhere.txt", lock); },
      [&] { fs::create_symlink(dir / "nowhere", lock); },
      [&] { fs::create_directory(lock); },
      [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }};
  for (const auto& plant : plants) {
    fs::remove_all(out);
    fs::create_directories(out);
    write_file(out / "summary.csv", earlier);
    plant();
    const std::string refusal = "capture: severe (76): file cannot be locked, unit 4, file " +
                                lock.string() + "\n";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--batch", "reactions.txt", "--out", "out"},
          std::vector<std::string>{"--batch", "reactions.txt", "--out", "out", "--resume"},
          std::vector<std::string>{"--merge", "out"}}) {
      const auto run = batch(arguments);
      EXPECT_EQ(run.status, 76) << arguments.back();
      EXPECT_EQ(run.errors, refusal);
    }
    EXPECT_EQ(read_file(out / "summary.csv"), earlier);
    EXPECT_FALSE(fs::exists(out / "16O_208Pb"));
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere.txt"));
  }
}

// Whether the process `pid` ends within `limit`; it is not collected.
bool ends_within(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    siginfo_t state{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &state, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        state.si_pid == pid) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The files a batch reads back are its own, regular and of bounded records: a journal or
// a shard's summary that is a named pipe, a device or a directory ends --resume or
// --merge at once with 30, one with a record beyond 1 MiB (here in a sparse file of
// 256 MiB without a line end, which is never read whole) with 66 at that record. Nothing
// is written, and nothing waits for a pipe's writer.
TEST_F(BatchRun, ReadsBackOnlyRegularFilesOfBoundedRecords) {
  write_file(dir / "reactions.txt", "16 8 208 82\n12 6 12 6\n");
  const fs::path out = dir / "out";
  const auto overlong = [](const fs::path& path) {
    write_file(path, "# capture shard");
    fs::resize_file(path, std::uintmax_t{256} << 20);
  };
  struct Case {
    const char* planted;
    std::function<void(const fs::path&)> plant;
    std::vector<std::string> arguments;
    std::string diagnostic;
  };
  const std::string resume_at = "summary.csv.journal";
  const std::string shard_at = "summary-1-of-2.csv";
  const std::vector<std::string> resume = {"--batch", "reactions.txt", "--out", "out", "--resume"};
  const std::vector<std::string> merge = {"--merge", "out"};
  const std::string open_failure = "capture: severe (30): open failure, unit 4, file ";
  const std::string too_long = "capture: severe (66): input record too long, unit 4, file ";
  const auto fifo = [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
  const auto zero = [](const fs::path& path) { fs::create_symlink("/dev/zero", path); };
  const auto directory = [](const fs::path& path) { fs::create_directory(path); };
  for (const Case& c : std::vector<Case>{{"journal pipe", fifo, resume, open_failure},
                                         {"journal /dev/zero", zero, resume, open_failure},
                                         {"journal directory", directory, resume, open_failure},
                                         {"journal record", overlong, resume, too_long},
                                         {"shard pipe", fifo, merge, open_failure},
                                         {"shard /dev/zero", zero, merge, open_failure},
                                         {"shard record", overlong, merge, too_long}}) {
    fs::remove_all(out);
    fs::create_directories(out);
    const fs::path planted = out / (c.arguments == merge ? shard_at : resume_at);
    c.plant(planted);
    test_support::StartedProgram run(dir.path(), c.arguments);
    if (!ends_within(run.pid(), std::chrono::seconds(30))) {
      ADD_FAILURE() << c.planted << ": still running after 30 s";
      continue;  // the run is killed
    }
    const auto ended = run.wait();
    std::string expected = c.diagnostic + planted.string() + "\n";
    if (c.diagnostic == too_long) {
      // The record's first 40 bytes, escaped.
      std::string shown = "# capture shard";
      while (shown.size() < 15 + 25 * 4) shown += "\\x00";
      expected += "capture: at line 1, column 1 of " + planted.string() + ": '" + shown + "'...\n";
    }
    EXPECT_EQ(ended.status, c.diagnostic == too_long ? 66 : 30) << c.planted;
    EXPECT_EQ(ended.errors, expected) << c.planted;
    EXPECT_FALSE(fs::exists(out / "summary.csv")) << c.planted;
    EXPECT_FALSE(fs::exists(out / "16O_208Pb")) << c.planted;
  }
}

// Links in the batch's tree are replaced, never written through: their targets outside
// the tree keep their content, and a linked reaction directory fails that reaction.
TEST_F(BatchRun, FollowsNoLinkInItsTree) {
  write_file(dir / "reactions.txt", "16 8 208 82\n12 6 12 6\n");
  ASSERT_EQ(batch({"--batch", "reactions.txt", "--out", "alone"}).status, 0);
  const std::string precious = "precious\r\n";
  write_file(dir / "outside.txt", precious);
  fs::create_directories(dir / "out" / "16O_208Pb");
  for (const char* link : {"summary.csv.partial", "summary.csv.journal.partial",
                           "16O_208Pb/T.dat", "16O_208Pb/T.dat.partial", "16O_208Pb/console.out",
                           "summary.csv"}) {
    fs::create_symlink(dir / "outside.txt", dir / "out" / link);
  }
  EXPECT_EQ(batch({"--batch", "reactions.txt", "--out", "out"}).status, 0);
  EXPECT_EQ(read_file(dir / "outside.txt"), precious);
  EXPECT_TRUE(tree(dir / "out") == tree(dir / "alone"));
  EXPECT_FALSE(fs::is_symlink(dir / "out" / "16O_208Pb" / "T.dat"));

  fs::create_directories(dir / "elsewhere");
  fs::remove_all(dir / "out" / "12C_12C");
  fs::create_directory_symlink(dir / "elsewhere", dir / "out" / "12C_12C");
  const auto linked = batch({"--batch", "reactions.txt", "--out", "out"});
  EXPECT_EQ(linked.status, 1);
  EXPECT_EQ(linked.errors, "line 2: capture: severe (30): open failure, unit 3, file " +
                               (dir / "out" / "12C_12C" / "sigma_cap.DAT").string() + "\n");
  EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

// A table that cannot be loaded ends the batch before anything is written, with the
// diagnostic and the place a console run names.
TEST_F(BatchRun, FailsOnceWhenTheTableCannotBeLoaded) {
  const std::string table = test_support::reference_table();
  std::size_t end = 0;
  for (int record = 0; record < 9999; ++record) end = table.find('\n', end) + 1;
  write_file(dir / "short.txt", table.substr(0, end));
  fs::create_directory(dir / "a_directory");
  struct Case {
    const char* table;
    int status;
    std::string errors;
  };
  const std::string short_table = (dir / "short.txt").string();
  const std::string directory = (dir / "a_directory").string();
  for (const Case& c :
       {Case{"short.txt", 24,
             "capture: severe (24): end-of-file during read, unit 1, file " + short_table +
                 "\ncapture: at line 10000, column 1 of " + short_table + ": the input ends\n"},
        Case{"a_directory", 39,
             "capture: severe (39): error during read, unit 1, file " + directory +
                 "\ncapture: at line 1, column 1 of " + directory +
                 ": the input cannot be read further\n"}}) {
    const auto run = batch({"--batch", "reactions.txt", "--table", c.table, "--out", "out"});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_FALSE(fs::exists(dir / "out"));
  }
}

// The list and the table given as named pipes or by process substitution are each read
// once: the batch computes as with the files, and stamps them with the digests that
// sha256sum gives.
TEST_F(BatchRun, ReadsItsInputsFromPipesOnceAndStampsTheirBytes) {
  const std::string list = "16 8 208 82\n12 6 12 6\n";
  write_file(dir / "reactions.txt", list);
  const std::vector<std::string> shard = {"--shard", "1/2", "--out"};
  auto with = [&](std::vector<std::string> arguments, const std::string& out) {
    arguments.insert(arguments.end(), shard.begin(), shard.end());
    arguments.push_back(out);
    return arguments;
  };
  ASSERT_EQ(batch(with({"--batch", "reactions.txt"}, "from_files")).status, 0);
  const auto from_files = tree(dir / "from_files");

  // The list is opened first, then the table: each writer waits for its reader.
  for (const char* pipe : {"list.pipe", "table.pipe"}) {
    ASSERT_EQ(::mkfifo((dir / pipe).c_str(), 0600), 0);
  }
  std::thread list_writer([&] { write_file(dir / "list.pipe", list); });
  std::thread table_writer(
      [&] { write_file(dir / "table.pipe", test_support::reference_table()); });
  const auto piped = batch(with({"--batch", "list.pipe", "--table", "table.pipe"}, "piped"));
  list_writer.join();
  table_writer.join();
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.errors, "");
  EXPECT_TRUE(tree(dir / "piped") == from_files);

  write_file(dir / "substitute.sh", "cd '" + dir.path().string() + "' && exec '" +
                                        CAPTURE_BINARY +
                                        "' --batch <(cat reactions.txt) --table <(cat "
                                        "WS4_Beta4.txt) --shard 1/2 --out substituted "
                                        "2>errors.txt\n");
  const int status = std::system(("bash '" + (dir / "substitute.sh").string() + "'").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(dir / "errors.txt"), "");
  EXPECT_TRUE(tree(dir / "substituted") == from_files);

  // The stamp holds the digests as sha256sum prints them.
  const std::string digest_command = "cd '" + dir.path().string() +
                                     "' && sha256sum reactions.txt WS4_Beta4.txt | cut -c1-64";
  const std::unique_ptr<FILE, int (*)(FILE*)> sha256sum(::popen(digest_command.c_str(), "r"),
                                                          &::pclose);
  ASSERT_TRUE(sha256sum);
  char digests[2][66] = {};
  for (auto& digest : digests) ASSERT_EQ(std::fread(digest, 1, 65, sha256sum.get()), 65u);
  const std::string stamp = "# capture shard 1 of 2, 2 reaction lines, reactions sha256 " +
                            std::string(digests[0], 64) + ", table sha256 " +
                            std::string(digests[1], 64) + "\r\n";
  EXPECT_TRUE(read_file(dir / "piped" / "summary-1-of-2.csv").starts_with(stamp)) << stamp;
}

// A row of the journal vouches that its reaction's files are on the disk: while every
// sync of the file system fails, the batch writes no row and puts no summary in place,
// and ends with 38 naming the journal.
TEST_F(BatchRun, VouchesForNoReactionWhoseFilesMayNotBeOnTheDisk) {
  write_file(dir / "reactions.txt", "16 8 208 82\n12 6 12 6\n");
  const auto run = test_support::run_program(FAILING_SYNCFS_PROGRAM, dir.path(), "",
                                             {"--batch", "reactions.txt", "--out", "out"});
  EXPECT_EQ(run.status, 38);
  EXPECT_EQ(run.errors, "capture: severe (38): error during write, unit 4, file " +
                            (dir / "out" / "summary.csv.journal").string() + "\n");
  EXPECT_FALSE(fs::exists(dir / "out" / "summary.csv"));
  const std::string journal = read_file(dir / "out" / "summary.csv.journal");
  EXPECT_TRUE(journal.starts_with("# capture shard 1 of 1, 2 reaction lines"));
  EXPECT_EQ(record_count(journal), 2u) << "no row after the stamp and the header";
}

TEST_F(BatchRun, ReportsAMissingInputFileWithoutCreatingIt) {
  struct Case {
    std::vector<std::string> arguments;
    std::string missing;
    std::string unit;
    bool table_hint;  // a missing table is followed by the hint that writes one
  };
  for (const Case& c :
       {Case{{"--batch", "absent.txt"}, "absent.txt", "2", false},
        Case{{"--batch", "reactions.txt", "--table", "absent.txt"}, "absent.txt", "1", true}}) {
    const auto run = batch(c.arguments);
    const std::string missing = (dir / c.missing).string();
    EXPECT_EQ(run.status, 30);
    EXPECT_EQ(run.errors, "capture: severe (30): open failure, unit " + c.unit + ", file " +
                              missing + "\n" +
                              (c.table_hint ? test_support::missing_table_hint(missing) : ""));
    EXPECT_FALSE(fs::exists(dir / c.missing));
    EXPECT_FALSE(fs::exists(dir / "summary.csv"));
  }
}

}  // namespace
