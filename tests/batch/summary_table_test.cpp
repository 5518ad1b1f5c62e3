// Rows of summary.csv: the fields a CSV reader sees, numbers that read back exactly.

#include "batch/summary_table.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

#include "textio/shortest_number.h"

namespace {

using textio::shortest_number;

TEST(ShortestNumber, ReadsBackAsTheSameDouble) {
  for (const double x : {0.1 + 0.2, 74.18220975291293, -30.8043, 1e-300, 5e-324,
                         std::numeric_limits<double>::max(), 87.0}) {
    const std::string text = shortest_number(x);
    double back = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, x) << text;
  }
  EXPECT_EQ(shortest_number(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(shortest_number(87.0), "87");
}

TEST(ShortestNumber, WritesTheValuesWithoutDigitsPlainly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(shortest_number(nan), "nan");
  EXPECT_EQ(shortest_number(-nan), "nan");
  EXPECT_EQ(shortest_number(inf), "inf");
  EXPECT_EQ(shortest_number(-inf), "-inf");
}

batch::ReactionLine reaction_line(int number, capture::Reaction reaction) {
  batch::ReactionLine line;
  line.number = number;
  line.reaction = reaction;
  return line;
}

TEST(SummaryRow, CompleteRunHasEveryValue) {
  batch::ReactionOutcome outcome;
  outcome.barrier = {.B0 = 76.5,
                     .Bcap = 16.25,
                     .RB = 11.5,
                     .Bm = 0.1 + 0.2,
                     .hw = 1.5,
                     .hw0 = 4.5,
                     .W1 = 2.5,
                     .Qvalue = -30.75,
                     .Estar = 76.5 + -30.75,
                     .mu = 1.0};
  outcome.energy_count = 87;
  EXPECT_EQ(batch::summary_row(reaction_line(2, {16, 8, 208, 82}), "16O_208Pb", outcome),
            "2,16O_208Pb,complete,16,8,208,82,76.5,11.5,0.30000000000000004,1.5,4.5,2.5,16.25,"
            "-30.75,45.75,87,");
}

TEST(SummaryRow, WarningsAreTheirCodesEachOnceInTheOrderTheyCame) {
  batch::ReactionOutcome outcome;
  outcome.ending = batch::Ending::ShallowPocket;
  outcome.warnings = {{"missing-nuclide", "the target"},
                      {"no-pocket", "no capture pocket"},
                      {"missing-nuclide", "the compound nucleus"}};
  EXPECT_EQ(batch::summary_row(reaction_line(1, {238, 92, 238, 92}), "238U_238U", outcome),
            "1,238U_238U,shallow pocket,238,92,238,92,0,,,,,,0,,,,missing-nuclide;no-pocket");
}

TEST(SummaryRow, HasWarningsWhenItsLastFieldIsNotEmpty) {
  EXPECT_TRUE(
      batch::row_has_warnings("1,238U_238U,shallow pocket,238,92,238,92,0,,,,,,0,,,,no-pocket"));
  EXPECT_FALSE(
      batch::row_has_warnings("4,80Se_208Pb,shallow pocket,80,34,208,82,285.5,,,,,,0.5,,,,"));
  EXPECT_FALSE(batch::row_has_warnings("7,\"16, 8, x\",error 59,,,,,,,,,,,,,,,"));
}

TEST(SummaryRow, ShallowPocketHasTheScanOnly) {
  batch::ReactionOutcome outcome;
  outcome.ending = batch::Ending::ShallowPocket;
  outcome.barrier = {.B0 = 285.5, .RB0 = 12.0, .Vpocket = 285.0, .Bcap = 0.5};
  EXPECT_EQ(batch::summary_row(reaction_line(4, {80, 34, 208, 82}), "80Se_208Pb", outcome),
            "4,80Se_208Pb,shallow pocket,80,34,208,82,285.5,,,,,,0.5,,,,");
}

TEST(SummaryRow, ErrorHasItsNumberAndNoValues) {
  batch::ReactionOutcome failed;
  failed.ending = batch::Ending::Error;
  failed.diagnostic = 38;
  EXPECT_EQ(batch::summary_row(reaction_line(3, {16, 8.5, 208, 82}), "A16Z8.5_208Pb", failed),
            "3,A16Z8.5_208Pb,error 38,16,8.5,208,82,,,,,,,,,,,");

  batch::ReactionLine unread;
  unread.number = 7;
  unread.text = "16, 8, x";
  failed.diagnostic = 59;
  EXPECT_EQ(batch::summary_row(unread, "", failed), "7,\"16, 8, x\",error 59,,,,,,,,,,,,,,,");
}

}  // namespace
