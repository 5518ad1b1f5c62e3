// Batches on chosen energies: --energies gives every reaction those energies, --at adds
// the summary's columns of cross sections, each the library's value at that energy.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "capture/compute.h"
#include "capture/energies.h"
#include "support/program_run.h"
#include "support/test_files.h"
#include "textio/shortest_number.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::run_capture_program;
using test_support::TemporaryDirectory;
using test_support::write_file;

// The records of a summary, each split at its commas (no field here is quoted).
std::vector<std::vector<std::string>> records_of(const std::string& text) {
  // Each line of `text` becomes one record, even an empty line, which gives a record with no
  // fields.
  std::vector<std::vector<std::string>> records;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Drops the carriage return of a CRLF line ending, so it never ends up in the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, ',');) fields.push_back(field);
    // getline yields no field after a trailing comma, so an empty last field is added back: "a,b,"
    // gives "a", "b" and "".
    if (line.ends_with(',')) fields.emplace_back();
    records.push_back(fields);
  }
  return records;
}

TEST(BatchEnergies, AtAddsAColumnPerEnergyWithTheLibrarysCrossSection) {
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());
  // Three reactions: the second, 80Se 208Pb, has a shallow pocket, while the others give cross
  // sections.
  write_file(dir / "list.txt", "16O 208Pb\n80Se 208Pb\n48Ca 248Cm\n");

  const auto run = run_capture_program(
      dir.path(), "", {"--batch", "list.txt", "--summary-only", "--quiet", "--at", "E*=30,40.5"});

  EXPECT_EQ(run.status, 0) << run.errors;
  const auto records = records_of(read_file(dir / "summary.csv"));
  ASSERT_EQ(records.size(), 4u);
  const std::vector<std::string>& header = records[0];
  // One --at column per energy, named after its spelling in the spec, placed between "energies"
  // and "warnings".
  ASSERT_EQ(header.size(), 23u);
  EXPECT_EQ(header[19], "energies");
  EXPECT_EQ(header[20], "sigma_mb@E*=30");
  EXPECT_EQ(header[21], "sigma_mb@E*=40.5");
  EXPECT_EQ(header[22], "warnings");

  const capture::NuclideTable table =
      capture::NuclideTable::from_text(test_support::reference_table(), "WS4_Beta4.txt");
  const capture::Result grid = capture::compute({16, 8, 208, 82}, table);
  // The test takes each E* of --at as the centre-of-mass energy E* minus the reaction's Qvalue, so
  // E*=30 gives Ecm = 30 - Q.
  const double Q = grid.barrier.Qvalue;
  const std::vector<double> Ecm = {30 - Q, 40.5 - Q};
  const auto at = capture::cross_sections_at(grid.barrier, Ecm);
  // Compared as text through shortest_number, so the summary must hold the very double that
  // cross_sections_at gives.
  EXPECT_EQ(records[1][20], textio::shortest_number(at[0].sigma));
  EXPECT_EQ(records[1][21], textio::shortest_number(at[1].sigma));
  // The reaction's own grid stays the default one.
  EXPECT_EQ(records[1][19], std::to_string(grid.energies.size()));
  // A shallow pocket has no cross section.
  EXPECT_EQ(records[2][2], "shallow_pocket");
  EXPECT_EQ(records[2][20], "");
  EXPECT_EQ(records[2][21], "");
  // The third reaction, 48Ca 248Cm, does have a value at these energies.
  EXPECT_FALSE(records[3][20].empty());
}

TEST(BatchEnergies, EnergiesApplyToEveryReaction) {
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());
  write_file(dir / "list.txt", "16O 208Pb\n48Ca 248Cm\n");

  // Elab=200:300:50 is the range 200, 250 and 300, so each reaction's grid has three energies, and
  // 250 is one of them.
  const auto run = run_capture_program(dir.path(), "",
                                       {"--batch", "list.txt", "--quiet", "--files", "sigma",
                                        "--energies", "Elab=200:300:50", "--at", "Elab=250"});

  EXPECT_EQ(run.status, 0) << run.errors;
  const auto records = records_of(read_file(dir / "summary.csv"));
  ASSERT_EQ(records.size(), 3u);
  for (const char* reaction : {"16O_208Pb", "48Ca_248Cm"}) {
    // Each reaction writes its files into a directory named after its two nuclides joined by '_'.
    const std::string sigma = read_file(dir / reaction / "sigma_cap.DAT");
    const auto rows = records_of(sigma);
    // Header, blank, three energies, blank, the barrier line.
    EXPECT_EQ(rows.size(), 8u) << sigma;
  }
  // --at at an energy of the grid: the very value the reaction's file holds.
  EXPECT_EQ(records[1][19], "3");
  const capture::NuclideTable table =
      capture::NuclideTable::from_text(test_support::reference_table(), "WS4_Beta4.txt");
  capture::ComputeOptions options;
  // The same reaction computed on 250 alone, so its one energy stands for the value that the grid
  // holds at 250.
  options.energies = capture::parse_energy_spec("Elab=250");
  const capture::Result at = capture::compute({16, 8, 208, 82}, table, options);
  EXPECT_EQ(records[1][20], textio::shortest_number(at.energies[0].sigma));
}

// The same energies at or below 0 give a reaction's grid and its --at columns the same
// warnings, and --strict its status.
TEST(BatchEnergies, AtWarnsOfEnergiesAtOrBelowZeroAsTheGridDoes) {
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());
  write_file(dir / "list.txt", "16O 208Pb\n");
  // Both options run on the same list, so their warnings and status can be compared.
  for (const char* option : {"--energies", "--at"}) {
    const auto run = run_capture_program(
        dir.path(), "",
        {"--batch", "list.txt", "--summary-only", "--quiet", "--strict", option, "-1,0,1"});

    // With --strict, a run that gave a warning exits 3.
    EXPECT_EQ(run.status, 3) << option << run.errors;
    const auto records = records_of(read_file(dir / "summary.csv"));
    ASSERT_EQ(records.size(), 2u) << option;
    // The warnings field joins its names with ';'.
    EXPECT_EQ(records[1].back(), "energy-not-positive;non-finite") << option;
    EXPECT_NE(run.errors.find("line 1: capture: warning: the "), std::string::npos) << option;
    EXPECT_NE(run.errors.find("E = -1.00 MeV: cross sections at E <= 0 are not physical"),
              std::string::npos)
        << run.errors;
  }
}

TEST(BatchEnergies, RefusesWhatCannotGoTogether) {
  TemporaryDirectory dir;
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--at", "E*=35"}, "capture: --at SPEC needs --batch REACTIONS\n"},
      {{"--batch", "l", "--at", "E*=35:30:1"},
       "capture: --at: invalid energy list 'E*=35:30:1': the range '35:30:1' runs "
       "backwards\n"},
      // A header its own --resume and --merge could not read back.
      {{"--batch", "l", "--at", "Elab=100.00000000000001:199.98:0.0100000000000001", "--band",
        "0.68"},
       "capture: --at SPEC: the names of its columns and of their band's edges make a summary "
       "header of 1071696 bytes, more than the 1048575 that --resume and --merge read back in "
       "one record: ask for fewer energies, or give them in fewer digits\n"},

  };
  // Every case is a command-line error: status 2, the message, then the help hint on a line of its
  // own.
  for (const auto& [arguments, line] : cases) {
    const auto run = run_capture_program(dir.path(), "", arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, line + "Try 'capture --help' for more information.\n");
  }
}

}  // namespace
