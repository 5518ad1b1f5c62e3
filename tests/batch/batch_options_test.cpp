// The command-line options of sharded, resumable and lean batches, and of merging.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "batch/row_options.h"
#include "driver/command_line.h"

namespace {

using driver::Command;

// Turns the test's string_views into a Command without running anything.
Command parse(std::vector<std::string_view> arguments) {
  return driver::parse_command_line(arguments);
}

TEST(BatchOptions, TakesShardResumeFilesAndQuiet) {
  // Without the options, a batch is shard 1 of 1, not resumed, not quiet, with the default file
  // selection.
  const Command plain = parse({"--batch", "r.txt"});
  EXPECT_EQ(plain.batch.shard, (batch::Shard{1, 1}));
  EXPECT_FALSE(plain.batch.resume);
  EXPECT_EQ(plain.batch.files, batch::FileSelection{});
  EXPECT_FALSE(plain.batch.quiet);

  // t is the third of the four file flags, in the order that the --files error lists them, and
  // console is the separate flag.
  const Command all = parse({"--batch", "r.txt", "--shard", "2/5", "--resume", "--files=t,console",
                             "--quiet", "--jobs", "2"});
  ASSERT_EQ(all.kind, Command::Kind::Batch) << all.error;
  EXPECT_EQ(all.batch.shard, (batch::Shard{2, 5}));
  EXPECT_TRUE(all.batch.resume);
  EXPECT_EQ(all.batch.files, (batch::FileSelection{{false, false, true, false}, true}));
  EXPECT_TRUE(all.batch.quiet);
  EXPECT_EQ(all.batch.jobs, 2u);

  // The order of options does not matter: --summary-only before --batch still selects no files.
  const Command bare = parse({"--summary-only", "--batch", "r.txt"});
  ASSERT_EQ(bare.kind, Command::Kind::Batch) << bare.error;
  EXPECT_EQ(bare.batch.files, batch::no_files);

  for (const auto& arguments :
       std::vector<std::vector<std::string_view>>{{"--merge", "results"}, {"--merge=results"}}) {
    const Command merge = parse(arguments);
    ASSERT_EQ(merge.kind, Command::Kind::Merge) << merge.error;
    EXPECT_EQ(merge.merge_directory, "results");
  }
}

// The stamp spells each value one way: two spellings of the same energies are one batch,
// and a resumed batch takes the options of the batch it continues.
TEST(BatchOptions, StampsTheOptionsThatChangeTheRowsSpelledOneWay) {
  // --resume and --jobs do not change a row, so they stamp nothing.
  EXPECT_TRUE(batch::row_options(parse({"--batch", "r", "--resume", "--jobs", "2"}).batch).empty());
  // Spaces are dropped, a range is spelled out (30:32:1 as 30,31,32), a bare list takes Ecm, and
  // 70.50 is stamped as 70.5.
  const Command given = parse({"--batch", "r", "--resume", "--energies", "E* = 30:32:1",
                               "--at", "60, 70.50", "--band", "0.68"});
  ASSERT_EQ(given.kind, Command::Kind::Batch) << given.error;
  const std::vector<batch::StampedOption> expected = {
      {"--energies", "E*=30,31,32"}, {"--at", "Ecm=60,70.5"}, {"--band", "0.68"}};
  EXPECT_EQ(batch::row_options(given.batch), expected);
  // .680, the = forms and Estar for E* all stamp the same as the spelling above.
  const Command respelled =
      parse({"--batch", "r", "--band=.680", "--at=Ecm=60,70.5", "--energies=Estar=30,31,32"});
  EXPECT_EQ(batch::row_options(respelled.batch), expected);
  // Numbers are stamped in their shortest form: 1e2 becomes 100.
  EXPECT_EQ(batch::row_options(parse({"--batch", "r", "--energies", "Elab=1e2"}).batch),
            (std::vector<batch::StampedOption>{{"--energies", "Elab=100"}}));
}

// A header that --resume and --merge could not read back is refused before the batch runs.
TEST(BatchOptions, RefusesColumnsWhoseHeaderCouldNotBeReadBack) {
  const std::string_view long_names = "Elab=100.00000000000001:199.98:0.0100000000000001";
  // With --band, the band's edge columns push the header past the 1048575 bytes that can be read
  // back.
  const Command banded = parse({"--batch", "r", "--at", long_names, "--band", "0.68"});
  EXPECT_EQ(banded.kind, Command::Kind::Invalid);
  EXPECT_EQ(banded.error,
            "capture: --at SPEC: the names of its columns and of their band's edges make a "
            "summary header of 1071696 bytes, more than the 1048575 that --resume and --merge "
            "read back in one record: ask for fewer energies, or give them in fewer digits");
  // The same energies without --band make a header that is short enough.
  EXPECT_EQ(parse({"--batch", "r", "--at", long_names}).kind, Command::Kind::Batch);
}

TEST(BatchOptions, RejectsWhatItCannotTake) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* error;
  };
  // The shard's K and N must both be numbers, with 1 <= K <= N, wherever --shard stands relative
  // to --batch.
  const Case cases[] = {
      {{"--batch", "r", "--shard", "0/4"},
       "capture: --shard needs K/N with 1 <= K <= N, not '0/4'"},
      {{"--batch", "r", "--shard", "5/4"},
       "capture: --shard needs K/N with 1 <= K <= N, not '5/4'"},
      {{"--batch", "r", "--shard", "2"}, "capture: --shard needs K/N with 1 <= K <= N, not '2'"},
      {{"--shard", "1/0", "--batch", "r"},
       "capture: --shard needs K/N with 1 <= K <= N, not '1/0'"},
      {{"--batch", "r", "--shard", "a/b"},
       "capture: --shard needs K/N with 1 <= K <= N, not 'a/b'"},
      {{"--batch", "r", "--files", "nope", "--summary-only"},
       "capture: --files and --summary-only exclude each other"},
      // A value out of range is reported before options that exclude each other.
      {{"--batch", "r", "--jobs", "0", "--files", "x", "--summary-only"},
       "capture: --jobs needs a whole number of at least 1, not '0'"},
      {{"--batch", "r", "--files", "T.dat"},
       "capture: --files needs a list of potential, bdis, t, sigma and console, or all, not "
       "'T.dat'"},
      {{"--batch", "r", "--files", "sigma", "--summary-only"},
       "capture: --files and --summary-only exclude each other"},
      {{"--batch", "r", "--resume", "--resume"}, "capture: option --resume given twice"},
      {{"--batch", "r", "--resume=yes"}, "capture: option --resume takes no value"},
      {{"--resume"}, "capture: options other than --table and --strict need --batch REACTIONS"},
      {{"--merge", "results", "--batch", "r"}, "capture: --merge DIR takes no other option"},
      {{"--merge", "results", "--quiet"}, "capture: --merge DIR takes no other option"},
      {{"--merge"}, "capture: option --merge needs a value"},
  };
  // Each case must be refused with exactly its message, and the first error found is the one
  // reported.
  for (const Case& c : cases) {
    const Command command = parse(c.arguments);
    EXPECT_EQ(command.kind, Command::Kind::Invalid) << c.error;
    EXPECT_EQ(command.error, c.error);
  }
}

}  // namespace
