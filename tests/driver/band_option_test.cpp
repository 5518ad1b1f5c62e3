// --band: the console writes the band beside its four files, which stay as they were, and
// a batch writes its edges beside each --at column.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "capture/compute.h"
#include "capture/files.h"
#include "capture/nuclide_table.h"
#include "support/program_run.h"
#include "support/test_files.h"

namespace {

using test_support::read_file;
using test_support::reference_run_file;
using test_support::run_capture_program;
using test_support::TemporaryDirectory;
using test_support::write_file;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class ConsoleBand : public testing::TestWithParam<const char*> {};

TEST_P(ConsoleBand, LeavesTheRunAsItWasAndWritesTheBandOfEachEnergyBeside) {
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());

  const auto run =
      run_capture_program(dir.path(), reference_run_file(GetParam(), "console.in"), {"--band", "0.68"});

  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, reference_run_file(GetParam(), "console.out"));
  test_support::expect_reference_files(dir.path(), GetParam());

  // Each row of the band begins as the sigma file's row of its energy, then low and high.
  const std::vector<std::string> band = lines_of(read_file(dir / "sigma_band.DAT"));
  std::vector<std::string> sigma_rows;
  for (const std::string& line : lines_of(reference_run_file(GetParam(), "sigma_cap.DAT"))) {
    if (line.size() == 26 && line.find('E') != std::string::npos) sigma_rows.push_back(line);
  }
  ASSERT_EQ(band.size(), 2 + sigma_rows.size());
  EXPECT_NE(band[0].find(": the 68 % band of sigma_cap"), std::string::npos) << band[0];
  for (std::size_t i = 0; i < sigma_rows.size(); ++i) {
    const std::string& row = band[2 + i];
    ASSERT_EQ(row.size(), 56u) << row;
    EXPECT_EQ(row.substr(0, 26), sigma_rows[i]);
    const double sigma = std::stod(row.substr(11, 15));
    EXPECT_LE(std::stod(row.substr(26, 15)), sigma) << row;
    EXPECT_GE(std::stod(row.substr(41, 15)), sigma) << row;
  }
  // The band's warnings are warnings of the run, on the standard error stream alone.
  for (const std::string& line : lines_of(run.errors)) {
    EXPECT_EQ(line.rfind("capture: warning: ", 0), 0u) << line;
  }
}

// 80Se + 208Pb stops at its shallow pocket: the band file holds its header alone.
INSTANTIATE_TEST_SUITE_P(Reactions, ConsoleBand,
                         testing::Values("o16_pb208", "ca48_cm248", "se80_pb208"));

// A run that fails leaves no band: not its own, and not an earlier run's beside its files.
TEST(ConsoleBandOfAFailedRun, IsNone) {
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table() + "300 x 1 2 3\r\n");
  write_file(dir / "sigma_band.DAT", "an earlier run's band\r\n");

  // 208.5 matches no record: the lookup reads on to the malformed one.
  const auto run = run_capture_program(dir.path(), "16 8 208.5 82\n", {"--band", "0.68"});

  EXPECT_EQ(run.status, 59) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(dir / "sigma_band.DAT"));
}

// A band stands only beside its own run's files: a run without --band removes an earlier
// run's once it computes, its own bytes those of a run without a band; a run that fails
// before it computes leaves the earlier files and their band as they were.
TEST(ConsoleBandOfAnEarlierRun, GoesOnceAnotherRunReplacesItsFiles) {
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());
  const auto banded = run_capture_program(
      dir.path(), reference_run_file("ca48_cm248", "console.in"), {"--band", "0.68"});
  ASSERT_EQ(banded.status, 0) << banded.errors;
  const std::string band = read_file(dir / "sigma_band.DAT");

  const auto unanswered = run_capture_program(dir.path(), "x\n");
  EXPECT_EQ(unanswered.status, 59) << unanswered.errors;
  test_support::expect_reference_files(dir.path(), "ca48_cm248");
  EXPECT_EQ(read_file(dir / "sigma_band.DAT"), band);

  const auto plain = run_capture_program(dir.path(), reference_run_file("o16_pb208", "console.in"));
  EXPECT_EQ(plain.status, 0) << plain.errors;
  EXPECT_EQ(plain.output, reference_run_file("o16_pb208", "console.out"));
  EXPECT_EQ(plain.errors, "");
  test_support::expect_reference_files(dir.path(), "o16_pb208");
  EXPECT_FALSE(std::filesystem::exists(dir / "sigma_band.DAT"));
}

// The library's writer and a batch replace a directory's files too: the band a console
// run left there goes with them.
TEST(ConsoleBandOfAnEarlierRun, GoesWhenTheLibraryOrABatchWritesTheDirectory) {
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());
  const std::filesystem::path reaction_dir = dir / "16O_208Pb";
  std::filesystem::create_directory(reaction_dir);
  write_file(reaction_dir / "sigma_band.DAT", "an earlier run's band\r\n");
  write_file(dir / "list", "16O 208Pb\n");

  const auto batch = run_capture_program(dir.path(), "", {"--batch", "list", "--quiet"});

  EXPECT_EQ(batch.status, 0) << batch.errors;
  EXPECT_FALSE(std::filesystem::exists(reaction_dir / "sigma_band.DAT"));

  write_file(reaction_dir / "sigma_band.DAT", "an earlier run's band\r\n");
  const capture::NuclideTable table =
      capture::NuclideTable::from_text(test_support::reference_table(), "WS4_Beta4.txt");
  capture::write_files(capture::compute({16, 8, 208, 82}, table), reaction_dir.string());
  EXPECT_FALSE(std::filesystem::exists(reaction_dir / "sigma_band.DAT"));
}

TEST(BatchBand, AddsTheEdgesBesideEachAtColumnAndNeedsThem) {
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());
  write_file(dir / "list", "16O 208Pb\n48Ca 248Cm\n");

  const auto run = run_capture_program(
      dir.path(), "", {"--batch", "list", "--summary-only", "--at", "E*=30,40", "--band", "0.95"});

  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> summary = lines_of(read_file(dir / "summary.csv"));
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_NE(summary[0].find(",energies,sigma_mb@E*=30,sigma_mb@E*=30_low,sigma_mb@E*=30_high,"
                            "sigma_mb@E*=40,sigma_mb@E*=40_low,sigma_mb@E*=40_high,warnings"),
            std::string::npos)
      << summary[0];
  for (std::size_t row = 1; row < summary.size(); ++row) {
    std::vector<double> values;
    std::istringstream fields(summary[row]);
    std::vector<std::string> cells;
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 26u) << summary[row];
    for (std::size_t k = 20; k < 26; ++k) values.push_back(std::stod(cells[k]));
    for (std::size_t k = 0; k < 6; k += 3) {
      EXPECT_LT(values[k + 1], values[k]) << summary[row];
      EXPECT_GT(values[k + 2], values[k]) << summary[row];
    }
  }

  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--batch", "list", "--band", "0.68"},
        std::vector<std::string>{"--batch", "list", "--at", "40", "--band", "0.7"},
        std::vector<std::string>{"--band", "95"}}) {
    const auto refused = run_capture_program(dir.path(), "", arguments);
    EXPECT_EQ(refused.status, 2) << arguments.back();
    EXPECT_NE(refused.errors.find("--band"), std::string::npos) << refused.errors;
  }
}

}  // namespace
