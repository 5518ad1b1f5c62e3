// Console runs that warn: the reactions a newcomer tries first give their warnings after
// everything else on the standard error stream, while the standard output and the four
// files stay what they were before warnings existed; --strict turns a warning into exit
// status 3. And the console dialogue with a table named by --table.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "driver/reference_table_edit.h"
#include "support/expected_output.h"
#include "support/program_run.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::matches_expected_file;
using test_support::read_file;
using test_support::run_capture_program;
using test_support::TemporaryDirectory;
using test_support::write_file;

// The four files a console run writes into its working directory; every test here compares them
// between runs, and the parametrized test also compares them with stored copies.
const char* const run_files[] = {"Potential.DAT", "Bdis.dat", "T.dat", "sigma_cap.DAT"};

// Builds the missing-nuclide warning, with `what_is_zero` being partner_data or compound_data
// below. The path must be the table the run read, so callers pass the one inside the run's own
// directory. For example, missing("the target (A = 300, Z = 82)", partner_data, t) gives "the
// target (A = 300, Z = 82) is not in the nuclide table t: its mass excess and deformation are
// taken as 0, ...".
std::string missing(const std::string& who, const std::string& what_is_zero,
                    const fs::path& table) {
  return who + " is not in the nuclide table " + table.string() + ": " + what_is_zero +
         " taken as 0, so Qvalue, E*, W1 and the cross sections are not physical; add it to the "
         "table or use a table that has it";
}
// The projectile and target lose a mass excess and a deformation, while the compound nucleus loses
// only its mass excess.
const std::string partner_data = "its mass excess and deformation are";
const std::string compound_data = "its mass excess is";
const std::string no_pocket =
    "no capture pocket found at or inside the touching radius: Vpocket stays at its start value "
    "of 500 MeV, so the pocket depth Bcap and all that follows from it are not physical; do not "
    "use the results of this reaction";
// E0 arrives already formatted with two decimals, such as "-546.00", because the whole stderr text
// is compared exactly.
std::string grid_below_zero(const std::string& E0) {
  return "the energy grid starts at E = " + E0 +
         " MeV: cross sections at E <= 0 are not physical; use only the energies above 0";
}
// Only the energy count varies; the text fixes one non-finite energy, the first at 0.00 MeV, so it
// fits only grids with exactly that.
std::string infinite_at_zero(const std::string& energies) {
  return "the cross section or a transmission is not finite at 1 of " + energies +
         " energies, the first at E = 0.00 MeV (sigma_cap.DAT, T.dat): do not use those energies";
}
// `index` is "1" for the projectile and "2" for the target; the numbers are given as text, as the
// program echoes them.
std::string z_above_a(const std::string& index, const std::string& Z, const std::string& A) {
  return "Z" + index + " = " + Z + " is above A" + index + " = " + A +
         ": a nucleus has no more protons than nucleons; are A and Z swapped? check the "
         "reaction, entered as A1 Z1 A2 Z2";
}

// One console run: `name` names the test and the directory of its stored output, `answer` is typed
// at the prompt, and `warnings` builds the expected lines in order from the table path that the
// missing-nuclide texts contain.
struct WarningCase {
  const char* name;
  const char* answer;
  bool without_deuteron;  // the reference table less its 2H record
  // A plain function pointer works because the lambdas in the instantiation capture nothing.
  std::vector<std::string> (*warnings)(const fs::path& table);
};

// Standard output and the four files as the program wrote them before it had warnings (the
// same for a run with --strict), stored under tests/data/warning_runs/<name>/.
const fs::path expected_runs = fs::path(TEST_DATA_DIR) / "warning_runs";

// Lets gtest print a case by its name in test names and failure messages.
void PrintTo(const WarningCase& c, std::ostream* out) {
  *out << c.name;
}

class WarningRun : public testing::TestWithParam<WarningCase> {};

TEST_P(WarningRun, WarnsAfterAnUnchangedRunAndFailsOnlyWhenStrict) {
  const WarningCase& c = GetParam();
  // Both directories get the same table text, so any difference between the two runs comes from
  // --strict alone.
  const std::string table = c.without_deuteron ? driver_tests::reference_table_replacing(2, 1, "")
                                               : test_support::reference_table();
  TemporaryDirectory plain_dir, strict_dir;
  // Canonical paths are used because the expected warnings embed the table path and must match it
  // character for character.
  const fs::path plain = fs::canonical(plain_dir.path()), strict = fs::canonical(strict_dir.path());
  write_file(plain / "WS4_Beta4.txt", table);
  write_file(strict / "WS4_Beta4.txt", table);
  const auto run = run_capture_program(plain, c.answer);
  const auto strict_run = run_capture_program(strict, c.answer, {"--strict"});

  // Warnings alone leave the exit status at 0; only --strict turns them into status 3.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(strict_run.status, 3);
  // The whole stderr of the plain run must be exactly these lines, in this order, each prefixed
  // with "capture: warning: ", so no other text may appear there.
  std::string expected_errors;
  for (const std::string& warning : c.warnings(plain / "WS4_Beta4.txt")) {
    expected_errors += "capture: warning: " + warning + "\n";
  }
  EXPECT_EQ(run.errors, expected_errors);
  const fs::path expected = expected_runs / c.name;
  // The stored console.out predates warnings, so a match shows the warnings add nothing to stdout.
  EXPECT_TRUE(matches_expected_file(run.output, expected / "console.out"));
  for (const char* name : run_files) {
    const std::string content = read_file(plain / name);
    // T.dat is large: it is stored compressed.
    const std::string stored = name == std::string("T.dat") ? "T.dat.gz" : name;
    EXPECT_TRUE(matches_expected_file(content, expected / stored));
    // The strict run's files must equal the plain run's byte for byte: --strict changes the
    // status, not the results.
    EXPECT_EQ(read_file(strict / name), content) << name;
  }
  EXPECT_EQ(strict_run.output, run.output);
}

// The last argument makes each case's name the test name shown by gtest.
INSTANTIATE_TEST_SUITE_P(
    NewcomerReactions, WarningRun,
    testing::Values(
        WarningCase{"UraniumOnUranium",
                    "238 92 238 92\n",
                    false,
                    [](const fs::path& table) {
                      // The compound nucleus is the sum of the two partners, 238 + 238 = 476 and
                      // 92 + 92 = 184, which the table lacks.
                      return std::vector<std::string>{
                          missing("the compound nucleus (A = 476, Z = 184)", compound_data, table),
                          no_pocket, grid_below_zero("-546.00"), infinite_at_zero("2895")};
                    }},
        WarningCase{"LeadOnLead",
                    "208 82 208 82\n",
                    false,
                    [](const fs::path& table) {
                      return std::vector<std::string>{
                          missing("the compound nucleus (A = 416, Z = 164)", compound_data, table),
                          no_pocket, grid_below_zero("-134.00"), infinite_at_zero("1757")};
                    }},
        WarningCase{"TargetNotInTheTable",
                    "16 8 300 82\n",
                    false,
                    [](const fs::path& table) {
                      // The target 300Pb is absent, and so is the compound 16 + 300 = 316, 8 + 82
                      // = 90.
                      return std::vector<std::string>{
                          missing("the target (A = 300, Z = 82)", partner_data, table),
                          missing("the compound nucleus (A = 316, Z = 90)", compound_data, table)};
                    }},
        WarningCase{"DeuteronNotInTheTable",
                    "2 1 208 82\n",
                    true,
                    [](const fs::path& table) {
                      // The table without 2H gives only the projectile warning; the list holds no
                      // compound-nucleus warning for 2 + 208, 1 + 82.
                      return std::vector<std::string>{
                          missing("the projectile (A = 2, Z = 1)", partner_data, table)};
                    }},
        WarningCase{"MassAndProtonNumbersSwapped",
                    "8 16 82 208\n",
                    false,
                    [](const fs::path& table) {
                      // Both Z-above-A warnings come before any missing-nuclide one, and the
                      // compound nucleus is summed as given: 8 + 82 = 90, 16 + 208 = 224.
                      return std::vector<std::string>{
                          z_above_a("1", "16", "8"),
                          z_above_a("2", "208", "82"),
                          missing("the projectile (A = 8, Z = 16)", partner_data, table),
                          missing("the target (A = 82, Z = 208)", partner_data, table),
                          missing("the compound nucleus (A = 90, Z = 224)", compound_data, table),
                          no_pocket,
                          "the report holds values that are not finite (W1 = NaN): the results "
                          "that follow from them are not physical; check the reaction and the "
                          "nuclide table"};
                    }},
        WarningCase{"MassNumberNotWhole",
                    "16.5 8 208 82\n",
                    false,
                    [](const fs::path& table) {
                      // The compound's A of 16.5 + 208 = 224.5 shows the calculation keeps the
                      // fractional mass number.
                      return std::vector<std::string>{
                          "A1 = 16.5 is not a whole number: the records name the projectile by "
                          "its whole part while the calculation uses the number as given; give "
                          "whole mass and proton numbers",
                          missing("the projectile (A = 16.5, Z = 8)", partner_data, table),
                          missing("the compound nucleus (A = 224.5, Z = 90)", compound_data,
                                  table)};
                    }}),
    [](const testing::TestParamInfo<WarningCase>& test) { return std::string(test.param.name); });

// The same reactions on the default table of a fresh checkout, as a strict batch: the
// summary's warning codes. That table holds 2H, and the compound nucleus of 16O + 300Pb
// as a liquid-drop extension.
TEST(DefaultTable, NewcomerReactionsWarnInAStrictBatch) {
  // The table is generated by the build's table tool, with stdout discarded; the test stops if
  // that tool fails.
  TemporaryDirectory dir;
  ASSERT_EQ(std::system((std::string(MAKE_NUCLIDE_TABLE_PATH) + " '" +
                         (dir / "WS4_Beta4.txt").string() + "' > /dev/null")
                            .c_str()),
            0);
  // The same six reactions, in symbol, "+" and number notations, plus 16O 208Pb as one expected to
  // warn of nothing.
  write_file(dir / "reactions.txt",
             "238U 238U\n208Pb + 208Pb\n16 8 300 82\n2H 208Pb\n8 16 82 208\n16.5 8 208 82\n"
             "16O 208Pb\n");
  // Status 3 because at least one reaction of the batch warns under --strict.
  const auto run = run_capture_program(dir.path(), "", {"--batch", "reactions.txt", "--strict"});
  EXPECT_EQ(run.status, 3);
  const std::string summary = read_file(dir / "summary.csv");
  std::vector<std::string> codes;
  // Each CRLF ends a summary line, and the text after the last comma before it is taken as that
  // line's warning codes. The header yields "warnings", and an empty string means a reaction with
  // no warnings. The codes keep the console's order, for example z-above-a before missing-nuclide.
  for (std::size_t end = summary.find("\r\n"); end != std::string::npos;
       end = summary.find("\r\n", end + 2)) {
    const std::size_t comma = summary.rfind(',', end);
    codes.push_back(summary.substr(comma + 1, end - comma - 1));
  }
  EXPECT_EQ(codes, (std::vector<std::string>{
                       "warnings", "missing-nuclide;no-pocket;energy-not-positive;non-finite",
                       "missing-nuclide;no-pocket;energy-not-positive;non-finite",
                       "missing-nuclide;model-mass;energy-not-positive;negative-estar;non-finite",
                       "",
                       "z-above-a;missing-nuclide;no-pocket;non-finite",
                       "not-whole;missing-nuclide", ""}));
}

// A reaction that warns of nothing: --strict gives status 0, empty stderr, and output and files
// equal to a plain run.
TEST(ConsoleOptions, StrictAloneChangesNothingOfAnOrdinaryRun) {
  TemporaryDirectory plain, strict;
  write_file(plain / "WS4_Beta4.txt", test_support::reference_table());
  write_file(strict / "WS4_Beta4.txt", test_support::reference_table());
  const auto run = run_capture_program(plain.path(), "16 8 208 82\n");
  const auto strict_run = run_capture_program(strict.path(), "16 8 208 82\n", {"--strict"});
  EXPECT_EQ(strict_run.status, 0);
  EXPECT_EQ(strict_run.errors, "");
  EXPECT_EQ(strict_run.output, run.output);
  for (const char* name : run_files) EXPECT_EQ(read_file(strict / name), read_file(plain / name));
}

// The relative --table path is resolved in the working directory, as a separate argument or after
// "=", and alongside --strict; the results equal a run on the default table name in another
// directory.
TEST(ConsoleOptions, TableRunsTheDialogueWithAnotherTableThatMustExist) {
  TemporaryDirectory usual, other;
  write_file(usual / "WS4_Beta4.txt", test_support::reference_table());
  fs::create_directory(other / "tables");
  write_file(other / "tables" / "masses.txt", test_support::reference_table());
  const auto run = run_capture_program(usual.path(), "48 20 248 96\n");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--table", "tables/masses.txt"},
        std::vector<std::string>{"--strict", "--table=tables/masses.txt"}}) {
    const auto table_run = run_capture_program(other.path(), "48 20 248 96\n", arguments);
    EXPECT_EQ(table_run.status, 0);
    EXPECT_EQ(table_run.errors, "");
    EXPECT_EQ(table_run.output, run.output);
    for (const char* name : run_files) EXPECT_EQ(read_file(other / name), read_file(usual / name));
    // No default-named table appears, so the named table was used and none was created beside it.
    EXPECT_FALSE(fs::exists(other / "WS4_Beta4.txt"));
  }

  // A table named on the command line is not created when it is missing.
  TemporaryDirectory empty;
  // A missing named table gives status 30, no stdout, and an error with the canonical path
  // followed by the hint. The directory stays empty, so nothing is created.
  const auto absent = run_capture_program(empty.path(), "16 8 208 82\n", {"--table", "absent.txt"});
  EXPECT_EQ(absent.status, 30);
  EXPECT_EQ(absent.output, "");
  const std::string absent_table = (fs::canonical(empty.path()) / "absent.txt").string();
  EXPECT_EQ(absent.errors, "capture: severe (30): open failure, unit 1, file " + absent_table +
                               "\n" + test_support::missing_table_hint(absent_table));
  EXPECT_TRUE(fs::is_empty(empty.path()));
}

}  // namespace
