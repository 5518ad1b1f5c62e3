// The reactions list: one reaction per line, read by the console's rules.

#include "batch/reaction_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/test_files.h"
#include "textio/io_failure.h"

namespace {

using batch::read_reaction;
using batch::read_reaction_list;
using capture::Reaction;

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

TEST(ReadReactionList, AnEmptyListHoldsNoLines) {
  test_support::TemporaryDirectory dir;
  test_support::write_file(dir / "empty.txt", "# nothing yet\n");
  EXPECT_TRUE(read_reaction_list((dir / "empty.txt").string()).empty());
}

}  // namespace
