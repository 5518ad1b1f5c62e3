// Whole runs of the built program: every byte of its files, its console output,
// its diagnostics and its exit status.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/test_files.h"

namespace {

using test_support::reference_run_file;
using test_support::run_capture_program;
using test_support::TemporaryDirectory;
using test_support::write_file;

class ReferenceRun : public testing::TestWithParam<const char*> {};

TEST_P(ReferenceRun, ReproducesEveryFileByteForByte) {
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());

  const auto run = run_capture_program(dir.path(), reference_run_file(GetParam(), "console.in"));

  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, reference_run_file(GetParam(), "console.out"));
  test_support::expect_reference_files(dir.path(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Reactions, ReferenceRun,
                         testing::Values("o16_pb208", "c12_c12", "ca48_cm248", "se80_pb208"));

}  // namespace
