// Whole runs of the built program: every byte of its files, its console output,
// its diagnostics and its exit status.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/test_files.h"

namespace {

using test_support::read_file;
using test_support::run_capture_program;
using test_support::TemporaryDirectory;
using test_support::write_file;

const std::filesystem::path reference_dir = std::filesystem::path(TEST_DATA_DIR) / "reference";

class ReferenceRun : public testing::TestWithParam<const char*> {};

TEST_P(ReferenceRun, ReproducesEveryFileByteForByte) {
  const std::filesystem::path expected = reference_dir / GetParam();
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());

  const auto run = run_capture_program(dir.path(), read_file(expected / "console.in"));

  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, read_file(expected / "console.out"));
  for (const char* name : {"Potential.DAT", "Bdis.dat", "sigma_cap.DAT"}) {
    EXPECT_EQ(read_file(dir / name), read_file(expected / name)) << name;
  }
  EXPECT_EQ(read_file(dir / "T.dat"), test_support::read_gzip_file(expected / "T.dat.gz"));
}

INSTANTIATE_TEST_SUITE_P(Reactions, ReferenceRun,
                         testing::Values("o16_pb208", "c12_c12", "ca48_cm248", "se80_pb208"));

}  // namespace
