// Two runs started at once in one directory: one writes its files as if alone, the
// other is refused at once, before writing anything.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/program_run.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::reference_run_file;
using test_support::RunAtPrompt;
using test_support::TemporaryDirectory;
using test_support::write_file;

const std::string reference = "ca48_cm248";
const char* const run_files[] = {"Potential.DAT", "Bdis.dat", "T.dat", "sigma_cap.DAT"};
const std::string earlier_content = " an earlier run\r\n";

TEST(SharedDirectory, OneOfTwoRunsStartedAtOnceIsRefusedAndTheOtherCompletes) {
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());
  for (const char* name : run_files) write_file(dir / name, earlier_content);

  // Both are held at their prompt, which only the run that holds the files reaches.
  const std::unique_ptr<RunAtPrompt> runs[] = {std::make_unique<RunAtPrompt>(dir.path()),
                                               std::make_unique<RunAtPrompt>(dir.path())};
  const int winner = runs[0]->wait_for_prompt() ? 0 : 1;
  RunAtPrompt& first = *runs[winner];
  RunAtPrompt& second = *runs[1 - winner];
  ASSERT_TRUE(first.wait_for_prompt());
  EXPECT_FALSE(second.wait_for_prompt());

  const auto refused = second.answer("16 8 208 82\n");
  EXPECT_EQ(refused.status, 75);
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(refused.errors, "capture: severe (75): file is in use by another run, unit 3, file " +
                                (dir / "sigma_cap.DAT").string() + "\n");
  for (const char* name : run_files) EXPECT_EQ(read_file(dir / name), earlier_content) << name;

  const auto run = first.answer(reference_run_file(reference, "console.in"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, reference_run_file(reference, "console.out"));
  for (const char* name : run_files) {
    EXPECT_EQ(read_file(dir / name), reference_run_file(reference, name)) << name;
  }
}

}  // namespace
