// make_nuclide_table with the data sets of data/, run as a user runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "nuclide_table/liquid_drop_table.h"
#include "table_program.h"

namespace {

using namespace tools_test;
using Nuclide = std::pair<int, int>;  // (A, Z)

const fs::path data_dir = DATA_DIR;
const fs::path mass_file = data_dir / "ame2020_mass_1.mas20.txt";
const fs::path model_file = data_dir / "frdm2012_ground_state.csv";
// The record count capture needs, as the too-few-records diagnostic below states.
constexpr std::size_t records_capture_loads = 10000;

// emplace keeps the first line of a nuclide that appears twice.
std::map<Nuclide, TableLine> by_nuclide(const std::vector<TableLine>& lines) {
  std::map<Nuclide, TableLine> map;
  for (const TableLine& l : lines) map.emplace(Nuclide(l.a, l.z), l);
  return map;
}

// The nuclides of the two data files, read here by their plain columns.
std::set<Nuclide> nuclides_of_the_data_sets() {
  std::set<Nuclide> nuclides;
  std::ifstream masses(mass_file);
  std::string line;
  // Skips the header up to and including the unit line, the one holding "(keV)".
  while (std::getline(masses, line) && line.find("(keV)") == std::string::npos) {
  }
  while (std::getline(masses, line)) {
    // The 0-based offsets 14 and 9 are columns 15-19 and 10-14 of the record layout, which hold A
    // and Z.
    nuclides.insert({std::stoi(line.substr(14, 5)), std::stoi(line.substr(9, 5))});
  }
  std::ifstream model(model_file);
  std::getline(model, line);  // header Z,N,A,...
  while (std::getline(model, line)) {
    std::istringstream fields(line);
    std::string z, n, a;
    std::getline(fields, z, ',');
    std::getline(fields, n, ',');
    std::getline(fields, a, ',');
    // The set merges nuclides present in both files, so its size counts the union of the two
    // lists.
    nuclides.insert({std::stoi(a), std::stoi(z)});
  }
  return nuclides;
}

class MakeNuclideTable : public TableProgramTest {
 protected:
  // The table written with `options`; a failed run is a test failure.
  std::vector<TableLine> table(const std::string& options = "") {
    // Every run writes WS4_Beta4.txt in the test directory, the file the other tests read back.
    // Standard error goes to a file so that a failing run's message appears in the test output.
    const fs::path file = dir_ / "WS4_Beta4.txt";
    EXPECT_EQ(run_shell(make_nuclide_table() + " " + options + " " + quoted(file) + " 2>" +
                        quoted(dir_ / "stderr.txt")),
              0)
        << read_file(dir_ / "stderr.txt");
    return parse_table(read_file(file));
  }
};

struct ExpectedRecord {
  const char* what;
  int a;
  int z;
  const char* mass_excess;
  const char* beta_a;
  const char* beta_b;
};

// Mass excesses of the 2020 evaluation in keV, rounded to the table's 0.1 keV; beta2 and
// beta4 of FRDM(2012).
constexpr ExpectedRecord evaluated_records[] = {
    {"16O: -4737.00217 keV", 16, 8, "-4.7370", "-0.0100", "-0.1220"},
    {"48Ca: -44224.868 keV, spherical", 48, 20, "-44.2249", "0.0000", "0.0000"},
    {"208Pb: -21748.519 keV, spherical", 208, 82, "-21.7485", "0.0000", "0.0000"},
    {"238U: 47307.732 keV", 238, 92, "47.3077", "0.2360", "0.0980"},
    {"224Th: 19995.581 keV", 224, 90, "19.9956", "0.1440", "0.0840"},
    {"238Th: estimated 52525# keV", 238, 90, "52.5250", "0.2370", "0.0730"},
    {"3Li: estimated 28667# keV, not in FRDM(2012)", 3, 3, "28.6670", "0.0000", "0.0000"},
    {"300-120: not evaluated, FRDM(2012)'s 213.79 MeV", 300, 120, "213.7900", "-0.0320", "-0.0110"},
    {"the neutron: 8071.31806 keV", 1, 0, "8.0713", "0.0000", "0.0000"},
};

void expect_records(const std::map<Nuclide, TableLine>& table,
                    const std::vector<ExpectedRecord>& expected) {
  for (const ExpectedRecord& e : expected) {
    SCOPED_TRACE(e.what);
    const auto found = table.find({e.a, e.z});
    // ASSERT_NE returns from expect_records on a missing nuclide, so the remaining expectations
    // are skipped.
    ASSERT_NE(found, table.end());
    EXPECT_EQ(found->second.mass_excess, e.mass_excess);
    EXPECT_EQ(found->second.beta_a, e.beta_a);
    EXPECT_EQ(found->second.beta_b, e.beta_b);
  }
}

TEST_F(MakeNuclideTable, DefaultTableHoldsTheEvaluationAndFrdmDeformations) {
  expect_records(by_nuclide(table()), {std::begin(evaluated_records), std::end(evaluated_records)});
}

TEST_F(MakeNuclideTable, MeasuredOnlyLeavesEstimatesOut) {
  const std::map<Nuclide, TableLine> measured = by_nuclide(table("--measured-only"));
  // With estimates excluded, 238Th takes FRDM(2012)'s mass but keeps its deformations, while 16O
  // and 238U are unchanged.
  expect_records(measured,
                 {evaluated_records[0],
                  evaluated_records[3],
                  {"238Th: FRDM(2012)'s 52.34 MeV", 238, 90, "52.3400", "0.2370", "0.0730"}});
  EXPECT_FALSE(measured.contains({3, 3})) << "an estimate with no model mass is left out";
}

TEST_F(MakeNuclideTable, EveryEvaluatedNuclideComesFirstThenTheModelExtensions) {
  const std::vector<TableLine> lines = table();
  const std::string text = read_file(dir_ / "WS4_Beta4.txt");
  EXPECT_EQ(text.find('\r'), std::string::npos) << "line ends must be LF";
  EXPECT_EQ(text.substr(0, text.find('\n')), "   1    0       8.0713   0.0000   0.0000");

  const std::set<Nuclide> evaluated = nuclides_of_the_data_sets();
  // 9420 nuclides lie in one data file or both, and they must fit within the 10000 records capture
  // loads.
  ASSERT_EQ(evaluated.size(), 9420u);
  ASSERT_GE(lines.size(), records_capture_loads);
  ASSERT_LE(evaluated.size(), records_capture_loads);

  std::set<Nuclide> seen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Nuclide nuclide(lines[i].a, lines[i].z);
    SCOPED_TRACE("record " + std::to_string(i + 1));
    ASSERT_TRUE(seen.insert(nuclide).second) << "listed twice";
    // Evaluated records first, then the extensions, marked; each part by A, then Z.
    EXPECT_EQ(evaluated.contains(nuclide), i < evaluated.size());
    EXPECT_EQ(lines[i].liquid_drop, i >= evaluated.size());
    // The order restarts where the extensions begin, so that pair is not compared.
    if (i > 0 && i != evaluated.size()) {
      EXPECT_LT(Nuclide(lines[i - 1].a, lines[i - 1].z), nuclide) << "not ordered by A, then Z";
    }
  }
  EXPECT_EQ(lines[1].a, 1);
  EXPECT_EQ(lines[1].z, 1);
}

// The Q value that capture prints for 16O + 208Pb is the evaluation's
// Delta(16O) + Delta(208Pb) - Delta(224Th), to the printed digits.
TEST_F(MakeNuclideTable, CapturePrintsTheEvaluationsQValue) {
  table();
  // capture runs with the test directory as its working directory, where table() has just written
  // WS4_Beta4.txt, and gets the two nuclei on standard input.
  ASSERT_EQ(run_shell("cd " + quoted(dir_) + " && echo '16 8 208 82' | " + quoted(CAPTURE_PATH) +
                      " > console.txt 2>&1"),
            0)
      << read_file(dir_ / "console.txt");
  const std::string console = read_file(dir_ / "console.txt");
  const std::string label = " B0, Qvalue, hw0,  E* = ";
  const std::size_t at = console.find(label);
  ASSERT_NE(at, std::string::npos) << console;
  // Fields of 9 columns after the label: B0, then Qvalue.
  const std::string printed_q = console.substr(at + label.size() + 9, 9);

  // -4737.00217 - 21748.519 - 19995.581 = -46481.10217 keV, which %9.3f prints in MeV as "
  // -46.481".
  const double q_kev = -4737.00217 + -21748.519 - 19995.581;  // 16O, 208Pb, 224Th
  char expected[16];
  std::snprintf(expected, sizeof expected, "%9.3f", q_kev / 1000.0);
  EXPECT_EQ(printed_q, expected);
  EXPECT_EQ(printed_q, "  -46.481");
}

TEST_F(MakeNuclideTable, BuiltInDataAreTheFilesOfTheDataDirectory) {
  table();
  const std::string default_text = read_file(dir_ / "WS4_Beta4.txt");
  // Passing the data files explicitly, once as a separate argument and once with '=', must
  // reproduce the default table byte for byte.
  table("--masses " + quoted(mass_file) + " --deformations=" + quoted(model_file));
  EXPECT_EQ(read_file(dir_ / "WS4_Beta4.txt"), default_text);
}

TEST_F(MakeNuclideTable, StandardOutputMatchesFileOutput) {
  table();
  // Without an output path the table goes to standard output.
  ASSERT_EQ(run_shell(make_nuclide_table() + " > " + quoted(dir_ / "stdout.txt")), 0);
  EXPECT_EQ(read_file(dir_ / "stdout.txt"), read_file(dir_ / "WS4_Beta4.txt"));
}

// Bad input ends the run with its position on standard error, status 1 and no table.
TEST_F(MakeNuclideTable, BadInputNamesFileLineAndColumnAndWritesNoTable) {
  std::string masses = read_file(mass_file);
  // The letter O in place of a zero makes the mass field fail at column 38 of that line.
  masses.replace(masses.find("-4737.00217"), 11, "-4737.0O217");  // 16O, line 112
  write_file(dir_ / "bad.mas20", masses);
  write_file(dir_ / "bad.csv", "Z,N,A,beta2,beta4\n92,146,238,0.236,0.098\n92,146,238,0.2,x\n");
  // A model table that covers the whole liquid-drop band without masses leaves no
  // room for extensions: too few records for capture.
  std::string covering = "Z,N,A,beta2,beta4\n";
  // One row without a mass for each liquid-drop nuclide, with N = A - Z.
  for (const auto& r : nuclide_table::make_liquid_drop_table()) {
    covering += std::to_string(r.z) + "," + std::to_string(r.a - r.z) + "," + std::to_string(r.a) +
                ",0,0\n";
  }
  write_file(dir_ / "covering.csv", covering);

  struct Case {
    std::string options;
    std::string message_part;
  };
  // Each message must follow the "make_nuclide_table: " prefix. The bad.csv case fails at column
  // 16, where x starts the fifth field of "92,146,238,0.2,x".
  const Case cases[] = {
      {"--masses " + quoted(dir_ / "bad.mas20"),
       (dir_ / "bad.mas20").string() + ":112:38: mass excess: 'O' in a number"},
      {"--deformations " + quoted(dir_ / "bad.csv"),
       (dir_ / "bad.csv").string() + ":3:16: beta4: 'x' in a number"},
      {"--masses " + quoted(dir_ / "missing.mas20"), "cannot open"},
      // A device without line ends is read no further than a record's limit.
      {"--deformations /dev/zero", "/dev/zero:1: a line longer than 1048576 bytes"},
      {"--deformations " + quoted(dir_ / "covering.csv"),
       "the table would have 3558 records; capture needs at least 10000"},
  };
  const fs::path out = dir_ / "out.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    EXPECT_EQ(run_shell(make_nuclide_table() + " " + c.options + " " + quoted(out) + " 2>" +
                        quoted(dir_ / "stderr.txt")),
              1);
    const std::string diagnostic = read_file(dir_ / "stderr.txt");
    EXPECT_NE(diagnostic.find("make_nuclide_table: " + c.message_part), std::string::npos)
        << diagnostic;
    // No output file may exist after a failed run, not even an empty or partial one.
    EXPECT_FALSE(fs::exists(out));
  }
}

// The exit status is 1 for a file that cannot be written, 2 for usage errors such as two paths or
// --liquid-drop with --measured-only, and 0 for --help.
TEST_F(MakeNuclideTable, ReportsUnwritableFileAndBadUsage) {
  EXPECT_EQ(
      run_shell(make_nuclide_table() + " " + quoted(dir_ / "missing" / "t.txt") + " 2>/dev/null"),
      1);
  EXPECT_EQ(run_shell(make_nuclide_table() + " a b 2>/dev/null"), 2);
  EXPECT_EQ(run_shell(make_nuclide_table() + " --liquid-drop --measured-only 2>/dev/null"), 2);
  EXPECT_EQ(run_shell(make_nuclide_table() + " --help >/dev/null"), 0);
}

}  // namespace
