// `capture --compare FILE`: the line it prints, its failures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/comparison.h"
#include "capture/compute.h"
#include "capture/measurement.h"
#include "capture/nuclide_table.h"
#include "records/comparison_line.h"
#include "support/address_sanitized.h"
#include "support/program_run.h"
#include "support/test_files.h"

namespace {

// Adjacent string literals join with the build-defined directory macros into full paths.
const std::string shipped_file = MEASURED_DATA_DIR "/16O_208Pb.csv";
const std::string shipped_entry = EXFOR_ENTRIES_DIR "/E2413.x4";

// Splits on '\n' without keeping a trailing empty line: "a\nb\n" gives {"a", "b"}, "a\n\nb" gives
// {"a", "", "b"}, and "" gives none.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

// The program's stdout must be exactly the library's comparison_line for the same measurement and
// computed result, plus a newline.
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

// Three exit statuses are checked: 64 for unreadable input, 30 for a missing table, and 2 for
// options compare mode does not accept.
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

  // Without --table the default table name is looked up and missing here, so the error must
  // mention it.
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

// A subentry the reader cannot read is left out with a warning saying where and why, and
// every other subentry of the entry is compared as before; named alone, it fails.
TEST(CompareProgram, ComparesAnEntryPastASubentryItLeavesOut) {
  test_support::TemporaryDirectory directory;
  test_support::write_file(directory / "table.txt", test_support::reference_table());
  std::string text = test_support::read_file(shipped_entry);
  // The replacement drops one space, so the line keeps its width and only the number becomes
  // unreadable.
  const std::string point = "      138.8         4.";
  text.replace(text.find(point), point.size(), "      138.8        4.O");
  test_support::write_file(directory / "typo.x4", text);

  const test_support::ProgramRun whole = test_support::run_capture_program(
      directory.path(), "", {"--compare", shipped_entry, "--table", "table.txt"});
  ASSERT_EQ(whole.status, 0) << whole.errors;
  // The unaltered entry gives six lines; the expected output is these without the left-out
  // subentry's line.
  std::vector<std::string> expected = lines_of(whole.output);
  ASSERT_EQ(expected.size(), 6u);
  expected.erase(expected.begin() + 4);  // E2413006

  const std::string left_out = "capture: warning: file " + (directory / "typo.x4").string() +
                               ", entry E2413, subentry E2413006, line 139: '4.O' is not a "
                               "number (DATA); the subentry is left out\n";
  // With and without --strict, the output and the single warning are identical; only the status
  // changes, from 0 to 3.
  for (const bool strict : {false, true}) {
    std::vector<std::string> arguments = {"--compare", "typo.x4", "--table", "table.txt"};
    if (strict) arguments.push_back("--strict");
    const test_support::ProgramRun typo =
        test_support::run_capture_program(directory.path(), "", arguments);
    EXPECT_EQ(typo.status, strict ? 3 : 0);
    EXPECT_EQ(lines_of(typo.output), expected);
    EXPECT_EQ(typo.errors, left_out);
  }
  // The suffix after ':' picks one subentry; when that is the broken one, the run fails with
  // status 64 and prints nothing.
  const test_support::ProgramRun one = test_support::run_capture_program(
      directory.path(), "", {"--compare", "typo.x4:E2413006", "--table", "table.txt"});
  EXPECT_EQ(one.status, 64);
  EXPECT_EQ(one.output, "");
  EXPECT_EQ(one.errors, "capture: severe (64): input conversion error, file " +
                            (directory / "typo.x4").string() +
                            ", entry E2413, subentry E2413006, line 139: '4.O' is not a number "
                            "(DATA)\n");
}

// The subentry of the argument is quoted as every echoed input is: bounded and escaped.
TEST(CompareProgram, QuotesTheSubentryItIsGiven) {
  test_support::TemporaryDirectory directory;
  const std::string prefix = "capture: severe (64): input conversion error, file " + shipped_entry +
                             ", entry E2413: no such usable subentry ";
  struct Case {
    std::string subentry;
    std::string quoted;
  };
  // The first case shows control characters escaped as \x plus two hex digits; the second shows a
  // 100000-character subentry cut to 40 characters and "...".
  const Case cases[] = {
      {"\x1b[31mZ\a", "'\\x1b[31mZ\\x07'"},
      {std::string(100000, 'E'), "'" + std::string(40, 'E') + "'..."},
  };
  for (const Case& c : cases) {
    const test_support::ProgramRun run = test_support::run_capture_program(
        directory.path(), "", {"--compare", shipped_entry + ":" + c.subentry});
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.errors, prefix + c.quoted + " in the entry\n");
  }
}

// Measured energies far beyond the grid cost no more than near ones: under a limit of
// 256 MB of address space, points at 10^6 MeV and 10^308 MeV are compared.
TEST(CompareProgram, TakesAnyMeasuredEnergyInBoundedMemory) {
  // An AddressSanitizer build reserves more address space than the limit, so the test is skipped
  // there.
  if (test_support::address_sanitized) {
    GTEST_SKIP() << "an instrumented build reserves more address space than the limit";
  }
  test_support::TemporaryDirectory directory;
  test_support::write_file(directory / "WS4_Beta4.txt", test_support::reference_table());
  test_support::write_file(directory / "far.csv",
                           "# reaction: 16O + 208Pb\nEcm_MeV,sigma_mb,dsigma_mb\n70,1,0.1\n"
                           "75,100,10\n80,300,30\n1e6,1000,100\n1e308,1000,100\n");
  // The shell sets ulimit -v 262144 KiB, that is 256 MiB, and then execs the program, so the limit
  // applies to capture itself.
  const test_support::ProgramRun run = test_support::run_program(
      "/bin/sh", directory.path(), "",
      {"-c", "ulimit -v 262144 && exec " CAPTURE_BINARY " --compare far.csv"});
  EXPECT_EQ(run.status, 0) << run.errors;
  // All five points are used, including 1e308 MeV, and the reaction name keeps the header's "+"
  // between underscores.
  EXPECT_TRUE(run.output.starts_with("reaction=16O_+_208Pb Bm=74.182 points=5 used=5 left_out=0 "))
      << run.output;
}

// Compare mode writes no file, so its warnings name none: they name the computed values.
TEST(CompareProgram, WarningsNameWhatItComputesNotFilesItDoesNotWrite) {
  test_support::TemporaryDirectory directory;
  test_support::write_file(directory / "WS4_Beta4.txt", test_support::reference_table());
  const test_support::ProgramRun run = test_support::run_capture_program(
      directory.path(), "", {"--compare", EXFOR_ENTRIES_DIR "/A0601.x4"});
  EXPECT_EQ(run.status, 0);
  // Without --strict, warnings leave status 0. Where console runs name sigma_cap.DAT and T.dat,
  // these name the computed excitation function instead.
  EXPECT_EQ(run.errors,
            "capture: warning: the energy grid starts at E = 0.00 MeV: cross sections at E <= 0 "
            "are not physical; use only the energies above 0\n"
            "capture: warning: the cross section or a transmission is not finite at 1 of 49 "
            "energies of the computed excitation function, the first at E = 0.00 MeV: do not "
            "use those energies\n");
}

}  // namespace
