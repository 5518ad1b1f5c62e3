// The reactions list: one reaction per line, read by the console's rules.

#include "batch/reaction_list.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "capture/notation.h"
#include "support/test_files.h"
#include "textio/io_failure.h"

namespace {

using capture::read_reaction;
using capture::Reaction;

// Every line of the list at `path`, in one pass of its reader.
std::vector<batch::ReactionLine> read_reaction_list(const std::string& path) {
  const batch::ReactionList list(path);
  auto reader = list.lines();
  std::vector<batch::ReactionLine> lines;
  while (auto line = reader.next()) lines.push_back(std::move(*line));
  return lines;
}

struct LineCase {
  const char* line;
  std::optional<Reaction> reaction;  // empty: the line fails with `diagnostic`
  int diagnostic = 0;
};

const LineCase line_cases[] = {
    {"16 8 208 82", Reaction{16, 8, 208, 82}},
    {"16,8,208,82", Reaction{16, 8, 208, 82}},
    {"\t16 , 8,\t208 82", Reaction{16, 8, 208, 82}},
    {"16 8 208 82 99 abc", Reaction{16, 8, 208, 82}},  // the rest of the line is skipped
    {"16.5 8 2.08e2 82", Reaction{16.5, 8, 208, 82}},
    {"16,,208,82", Reaction{16, 0, 208, 82}},  // a null value leaves the number at zero
    {"2*16 208 82", Reaction{16, 16, 208, 82}},
    {"16 8 /", Reaction{16, 8, 0, 0}},  // a slash ends the read
    {"16 8 208", std::nullopt, 24},     // the line ends before the fourth number
    {"16 8 208,", std::nullopt, 24},
    {"16 eight 208 82", std::nullopt, 59},
    {"16 8 208 1e999", std::nullopt, 64},
    {"16 8 2-08 82", std::nullopt, 64},
};

TEST(ReadReaction, ReadsALineAsTheConsoleReadsTheAnswer) {
  for (const LineCase& c : line_cases) {
    SCOPED_TRACE(c.line);
    if (c.reaction) {
      const Reaction r = read_reaction(c.line);
      EXPECT_EQ(r.A1, c.reaction->A1);
      EXPECT_EQ(r.Z1, c.reaction->Z1);
      EXPECT_EQ(r.A2, c.reaction->A2);
      EXPECT_EQ(r.Z2, c.reaction->Z2);
    } else {
      try {
        read_reaction(c.line);
        ADD_FAILURE() << "read a reaction";
      } catch (const textio::IoFailure& failure) {
        EXPECT_EQ(failure.number(), c.diagnostic);
      }
    }
  }
}

TEST(ReadReactionList, KeepsLineNumbersAndSkipsCommentsAndBlankLines) {
  test_support::TemporaryDirectory dir;
  const auto path = (dir / "reactions.txt").string();
  test_support::write_file(path,
                           "# a comment\n"
                           "\n"
                           " \t \r\n"
                           "  16 8 208 82   # lead\r\n"
                           "   # indented comment\n"
                           "16 8 x\n"
                           "48 20 248 96");  // no line end after the last line
  const auto lines = read_reaction_list(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].number, 4);
  EXPECT_EQ(lines[0].text, "16 8 208 82");
  ASSERT_TRUE(lines[0].reaction);
  EXPECT_EQ(lines[0].reaction->Z2, 82.0);
  EXPECT_EQ(lines[0].location, "");

  EXPECT_EQ(lines[1].number, 6);
  EXPECT_EQ(lines[1].text, "16 8 x");
  EXPECT_FALSE(lines[1].reaction);
  EXPECT_EQ(lines[1].diagnostic, 59);
  EXPECT_EQ(lines[1].message,
            "capture: severe (59): list-directed I/O syntax error, unit 2, file " + path);
  EXPECT_EQ(lines[1].location, "capture: at line 6, column 6 of " + path + ": 'x'");

  EXPECT_EQ(lines[2].number, 7);
  ASSERT_TRUE(lines[2].reaction);
  EXPECT_EQ(lines[2].reaction->A2, 248.0);
}

TEST(ReadReactionList, PlacesAFailedReadInTheListLine) {
  struct Case {
    const char* line;
    const char* where;  // the location line behind "capture: at line 2, "
  };
  const Case cases[] = {
      {"\t16 8 Pb 82", "column 7 of %s: 'Pb'"},
      {"  16 8 208 # short", "column 11 of %s: the input ends"},
      {"16 8 208 1e999   # too large", "column 10 of %s: '1e999'"},
  };
  test_support::TemporaryDirectory dir;
  const auto path = (dir / "reactions.txt").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    test_support::write_file(path, std::string("# first line\n") + c.line + "\n");
    const auto lines = read_reaction_list(path);
    ASSERT_EQ(lines.size(), 1u);
    std::string where = c.where;
    where.replace(where.find("%s"), 2, path);
    EXPECT_EQ(lines[0].location, "capture: at line 2, " + where);
  }
}

// A line too long to hold fails alone, as its own line's error; the list goes on.
TEST(ReadReactionList, FailsAnOverlongLineAloneAndGoesOn) {
  test_support::TemporaryDirectory dir;
  const auto path = (dir / "reactions.txt").string();
  const std::string overlong = "1 2 3 4 " + std::string(textio::max_record_length, 'x');
  test_support::write_file(path, "16 8 208 82\n" + overlong + "\n# comment\n12 6 12 6\n");
  const auto lines = read_reaction_list(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].reaction);
  EXPECT_EQ(lines[1].number, 2);
  EXPECT_FALSE(lines[1].reaction);
  EXPECT_EQ(lines[1].diagnostic, 66);
  EXPECT_EQ(lines[1].text, overlong.substr(0, textio::located_text_length));
  EXPECT_EQ(lines[1].message, "capture: severe (66): input record too long, unit 2, file " + path);
  EXPECT_EQ(lines[2].number, 4);
  ASSERT_TRUE(lines[2].reaction);
  EXPECT_EQ(lines[2].reaction->A1, 12.0);
}

// A list on a pipe is read once: its lines and its digest are those of the bytes that
// came through it, and the lines can be gone through again.
TEST(ReadReactionList, ReadsAPipeOnceAndDigestsTheBytesRead) {
  test_support::TemporaryDirectory dir;
  const std::string content = "16 8 208 82\n12 6 12 6\n";
  const auto pipe = (dir / "reactions.pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::thread writer([&] { test_support::write_file(pipe, content); });
  const batch::ReactionList list(pipe);
  writer.join();
  EXPECT_EQ(list.sha256(), "70226b6d951864344168f031fdefbe2caca1c8a5afa6ff61073e988ddb0de2e3");
  for (int pass = 0; pass < 2; ++pass) {
    auto reader = list.lines();
    std::vector<int> numbers;
    while (auto line = reader.next()) numbers.push_back(line->number);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
  }
}

TEST(ReadReactionList, AnEmptyListHoldsNoLines) {
  test_support::TemporaryDirectory dir;
  test_support::write_file(dir / "empty.txt", "# nothing yet\n");
  EXPECT_TRUE(read_reaction_list((dir / "empty.txt").string()).empty());
}

}  // namespace
