// Runs of the built program on energies of one's choice and with the reaction on the
// command line: the default grid's energies given as --energies write every file and
// the console as the dialogue does, byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/test_files.h"

namespace {

using test_support::expect_reference_files;
using test_support::read_file;
using test_support::reference_run_file;
using test_support::run_capture_program;
using test_support::TemporaryDirectory;
using test_support::write_file;

// "Ecm=FIRST:LAST:0.5" of the energies of a reference "sigma_cap.DAT"; any energy for
// a run that stops at its shallow pocket, whose "sigma_cap.DAT" stays empty.
std::string grid_of(const std::string& sigma_file) {
  std::istringstream lines(sigma_file);
  std::string line;
  std::vector<std::string> energies;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream fields(line);
    std::string E, sigma;
    if (number > 3 && fields >> E >> sigma && E.find('.') != std::string::npos) {
      energies.push_back(E);
    } else if (number > 3) {
      break;
    }
  }
  if (energies.empty()) return "Ecm=60";
  return "Ecm=" + energies.front() + ":" + energies.back() + ":0.5";
}

class GridAsChosenEnergies : public testing::TestWithParam<const char*> {};

TEST_P(GridAsChosenEnergies, ReproducesEveryFileByteForByte) {
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());
  const std::string grid = grid_of(reference_run_file(GetParam(), "sigma_cap.DAT"));

  const auto run =
      run_capture_program(dir.path(), reference_run_file(GetParam(), "console.in"), {"--energies", grid});

  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, reference_run_file(GetParam(), "console.out"));
  expect_reference_files(dir.path(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Reactions, GridAsChosenEnergies,
                         testing::Values("o16_pb208", "c12_c12", "ca48_cm248", "se80_pb208"));

// --reaction reads nothing and writes no prompt; everything else is the dialogue's, in
// notation or in the dialogue's own numbers.
TEST(ReactionOnTheCommandLine, RunsWithoutTheDialogue) {
  for (const char* reaction : {"16O+208Pb", "16 8 208 82", "16,8,208,82"}) {
    TemporaryDirectory dir;
    write_file(dir / "WS4_Beta4.txt", test_support::reference_table());

    const auto run = run_capture_program(dir.path(), "not read", {"--reaction", reaction});

    EXPECT_EQ(run.status, 0) << reaction << run.errors;
    EXPECT_EQ(run.errors, "");
    const std::string dialogue = reference_run_file("o16_pb208", "console.out");
    EXPECT_EQ(run.output, dialogue.substr(dialogue.find('\n') + 1));
    expect_reference_files(dir.path(), "o16_pb208");
  }
}

// Energies in another frame land in the same layouts, in the centre of mass.
TEST(ChosenEnergiesRun, WritesEstarEnergiesInTheCentreOfMass) {
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());

  // Q = -30.8043 MeV on the reference table: E* = 32.2957 is Ecm = 63.1.
  const auto run = run_capture_program(dir.path(), "",
                                       {"--reaction", "16O 208Pb", "--energies", "E*=32.2957"});

  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string sigma = read_file(dir / "sigma_cap.DAT");
  EXPECT_NE(sigma.find("\r\n \r\n      63.10     0.1"), std::string::npos) << sigma;
  const std::string T = read_file(dir / "T.dat");
  EXPECT_EQ(T.find("      63.10     0     "), T.find('\n', T.find('\n') + 1) + 1) << T;
}

TEST(ChosenEnergiesRun, RefusesBadEnergiesOrAReactionWithStatusTwo) {
  TemporaryDirectory dir;
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  const Case cases[] = {
      {{"--energies", "E*=50:30:1"},
       "capture: --energies: invalid energy list 'E*=50:30:1': the range '50:30:1' "
       "runs backwards"},
      {{"--reaction", "48Ca"},
       "capture: --reaction '48Ca': "},
      {{"--reaction", "16O+208Pb", "--batch", "list"},
       "capture: --reaction and --batch exclude each other"},
      {{"--compare", "x.csv", "--energies", "60"},
       "capture: --compare FILE takes only --table and --strict"},
  };
  for (const Case& c : cases) {
    const auto run = run_capture_program(dir.path(), "", c.arguments);
    EXPECT_EQ(run.status, 2) << c.line;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors.rfind(c.line, 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find("\nTry 'capture --help' for more information.\n"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "sigma_cap.DAT"));
}

}  // namespace
