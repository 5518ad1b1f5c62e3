// `capture --compare FILE`: the line it prints, its failures.

#include <gtest/gtest.h>

#include <string>

#include "capture/comparison.h"
#include "capture/compute.h"
#include "capture/measurement.h"
#include "capture/nuclide_table.h"
#include "records/comparison_line.h"
#include "support/program_run.h"
#include "support/test_files.h"

namespace {

const std::string shipped_file = MEASURED_DATA_DIR "/16O_208Pb.csv";

TEST(CompareProgram, PrintsTheLibrarysComparisonAsOneLine) {
  test_support::TemporaryDirectory directory;
  test_support::write_file(directory / "table.txt", test_support::reference_table());
  const test_support::ProgramRun run = test_support::run_capture_program(
      directory.path(), "", {"--compare", shipped_file, "--table", "table.txt"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");

  const capture::Measurement measurement = capture::read_measurement(shipped_file);
  const capture::Result result = capture::compute(
      measurement.reaction, capture::NuclideTable::from_text(test_support::reference_table()));
  EXPECT_EQ(run.output,
            records::comparison_line(measurement, capture::compare(result, measurement)) + "\n");
  EXPECT_TRUE(run.output.starts_with("reaction=16O_208Pb Bm=74.182 points=8 used=8 left_out=0 "
                                     "below_count="))
      << run.output;
  // Nothing else is written: no run files in the working directory.
  EXPECT_EQ(test_support::tree(directory.path()).size(), 1u);
}

TEST(CompareProgram, FailsOnAMalformedFileAMissingTableAndOtherModesOptions) {
  test_support::TemporaryDirectory directory;
  test_support::write_file(directory / "bad.csv",
                           "# reaction: 16O + 208Pb\nEcm_MeV,sigma_mb\n70,1\n71,x\n");
  const test_support::ProgramRun malformed =
      test_support::run_capture_program(directory.path(), "", {"--compare", "bad.csv"});
  EXPECT_EQ(malformed.status, 64);
  EXPECT_EQ(malformed.output, "");
  EXPECT_EQ(malformed.errors, "capture: severe (64): input conversion error, file " +
                                  (directory / "bad.csv").string() +
                                  ", line 4, column 2 (sigma_mb): 'x' is not a finite number\n");
  // A field of half a megabyte that starts with an escape sequence: one short line, escaped.
  test_support::write_file(directory / "huge.csv", "# reaction: 16O + 208Pb\nEcm_MeV,sigma_mb\n70,\x1b[2J" +
                                                       std::string(1 << 19, 'x') + "\n");
  const test_support::ProgramRun huge =
      test_support::run_capture_program(directory.path(), "", {"--compare", "huge.csv"});
  EXPECT_EQ(huge.status, 64);
  EXPECT_EQ(huge.errors, "capture: severe (64): input conversion error, file " +
                             (directory / "huge.csv").string() +
                             ", line 3, column 2 (sigma_mb): '\\x1b[2J" + std::string(36, 'x') +
                             "'... is not a finite number\n");

  const test_support::ProgramRun no_table =
      test_support::run_capture_program(directory.path(), "", {"--compare", shipped_file});
  EXPECT_EQ(no_table.status, 30);
  EXPECT_NE(no_table.errors.find("WS4_Beta4.txt"), std::string::npos) << no_table.errors;

  const test_support::ProgramRun with_batch = test_support::run_capture_program(
      directory.path(), "", {"--compare", shipped_file, "--batch", "r.txt"});
  EXPECT_EQ(with_batch.status, 2);
  EXPECT_TRUE(with_batch.errors.starts_with("capture: --compare FILE takes only --table and --strict\n"))
      << with_batch.errors;
}

}  // namespace
