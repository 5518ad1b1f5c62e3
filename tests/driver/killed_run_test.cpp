// A console run killed between any two of its writes, in a directory that holds an
// earlier run's files: each file holds the beginning of the earlier run's file or the
// beginning of this run's, never this run's records over the earlier ones.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::TemporaryDirectory;
using test_support::write_file;

const char* const run_files[] = {"Potential.DAT", "Bdis.dat", "T.dat", "sigma_cap.DAT"};

// Whether `text` is the first bytes of `whole`.
bool is_beginning_of(const std::string& text, const std::string& whole) {
  return text.size() <= whole.size() && whole.compare(0, text.size(), text) == 0;
}

TEST(KilledRun, LeavesEachFileABeginningOfTheEarlierOrOfItsOwn) {
  TemporaryDirectory earlier, complete, dir;
  for (const fs::path& at : {earlier.path(), complete.path(), dir.path()}) {
    write_file(at / "WS4_Beta4.txt", test_support::reference_table());
  }
  ASSERT_EQ(test_support::run_capture_program(earlier.path(), "48 20 248 96\n").status, 0);
  ASSERT_EQ(test_support::run_capture_program(complete.path(), "16 8 208 82\n").status, 0);

  int killed = 0;
  for (int call = 1;; ++call) {
    for (const char* name : run_files) {
      fs::copy_file(earlier / name, dir / name, fs::copy_options::overwrite_existing);
    }
    ASSERT_EQ(::setenv("CAPTURE_KILLED_AT_CALL", std::to_string(call).c_str(), 1), 0);
    const auto run = test_support::run_program(KILLED_AT_CALL_PROGRAM, dir.path(),
                                               "16 8 208 82\n", {});
    ::unsetenv("CAPTURE_KILLED_AT_CALL");
    for (const char* name : run_files) {
      const std::string left = read_file(dir / name);
      EXPECT_TRUE(is_beginning_of(left, read_file(earlier / name)) ||
                  is_beginning_of(left, read_file(complete / name)))
          << name << " killed after call " << call << " holds " << left.size() << " bytes";
    }
    if (run.status != -1) {
      // The run went to its end: it left the files of a complete run.
      EXPECT_EQ(run.status, 0);
      for (const char* name : run_files) {
        EXPECT_EQ(read_file(dir / name), read_file(complete / name)) << name;
      }
      break;
    }
    ++killed;
  }
  // Each file's first record and the hand-overs after it were each a moment of a kill.
  EXPECT_GT(killed, 8);
}

}  // namespace
