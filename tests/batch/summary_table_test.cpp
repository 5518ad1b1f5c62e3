// Rows of summary.csv: the fields a CSV reader sees, numbers that read back exactly.

#include "batch/summary_table.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

#include "capture/energies.h"
#include "support/test_files.h"
#include "textio/input_channel.h"
#include "textio/io_failure.h"
#include "textio/regular_file.h"
#include "textio/shortest_number.h"

namespace {

using textio::shortest_number;

// Each value goes through shortest_number and back through std::from_chars, and the two doubles
// must be equal, so no digit needed for an exact round trip may be dropped. The list covers
// 5e-324, the smallest subnormal, and the largest finite double.
TEST(ShortestNumber, ReadsBackAsTheSameDouble) {
  for (const double x : {0.1 + 0.2, 74.18220975291293, -30.8043, 1e-300, 5e-324,
                         std::numeric_limits<double>::max(), 87.0}) {
    const std::string text = shortest_number(x);
    double back = 0.0;
    // The from_chars result is ignored. If parsing fails, back stays 0.0, and the check below
    // fails because none of the listed values is zero.
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, x) << text;
  }
  // 0.1 + 0.2 is not exactly 0.3 in binary, so seventeen significant digits are needed to tell it
  // apart. 87.0 is written with no decimal point or exponent.
  EXPECT_EQ(shortest_number(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(shortest_number(87.0), "87");
}

// NaN and the infinities have no digits. The sign of NaN is dropped, so both NaNs give "nan",
// while the sign of infinity is kept.
TEST(ShortestNumber, WritesTheValuesWithoutDigitsPlainly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(shortest_number(nan), "nan");
  EXPECT_EQ(shortest_number(-nan), "nan");
  EXPECT_EQ(shortest_number(inf), "inf");
  EXPECT_EQ(shortest_number(-inf), "-inf");
}

// Only the number and the reaction are set, as for a line whose text parsed to a reaction.
batch::ReactionLine reaction_line(int number, capture::Reaction reaction) {
  batch::ReactionLine line;
  line.number = number;
  line.reaction = reaction;
  return line;
}

// The record of a line's row, without columns of --at; an outcome with an end found the
// line's reaction, as its computation does.
std::string row(const batch::ReactionLine& line, std::string_view name,
                batch::ReactionOutcome outcome) {
  // *line.reaction is read only when end is set. The unread line in ErrorHasItsNumberAndNoValues
  // has end reset, so its empty reaction is never dereferenced. The outcome is a copy, so only
  // this copy changes.
  if (outcome.end) outcome.found.reaction = *line.reaction;
  // The line number is passed to summary_row apart from the fields that line_row builds, and every
  // expected row begins with it.
  return batch::summary_row(line.number, batch::line_row(line, name, outcome, {}));
}

// There are 21 columns. The twelve from B0 to mu follow the order of the designated initializer in
// CompleteRunHasEveryValue, which C++ requires to follow the members' declaration order.
TEST(SummaryHeader, NamesTheBarriersNumbersInTheOrderOfItsMembers) {
  EXPECT_EQ(batch::summary_header(),
            "line,reaction,end,A1,Z1,A2,Z2,B0,RB0,Vpocket,Bcap,RB,Bm,hw,hw0,W1,Qvalue,Estar,mu,"
            "energies,warnings");
}

TEST(SummaryHeader, PutsTheColumnsOfAtBeforeTheWarningsAndKnowsThemAgain) {
  // Each energy of the spec adds a column named after the spec with its value in shortest form, so
  // "E*=30,40.5" gives two columns.
  const std::string at = batch::summary_header({capture::parse_energy_spec("E*=30,40.5")});
  EXPECT_EQ(at,
            "line,reaction,end,A1,Z1,A2,Z2,B0,RB0,Vpocket,Bcap,RB,Bm,hw,hw0,W1,Qvalue,Estar,mu,"
            "energies,sigma_mb@E*=30,sigma_mb@E*=40.5,warnings");
  EXPECT_TRUE(batch::is_summary_header(batch::summary_header()));
  EXPECT_TRUE(batch::is_summary_header(at));
  // Three headers are refused: an older column set, an unknown extra column, and at-columns placed
  // after warnings.
  for (const std::string earlier :
       {"line,reaction,end,A1,Z1,A2,Z2,B0,RB,Bm,hw,hw0,W1,Bcap,Qvalue,E*,energies,warnings",
        "line,reaction,end,A1,Z1,A2,Z2,B0,RB0,Vpocket,Bcap,RB,Bm,hw,hw0,W1,Qvalue,Estar,mu,"
        "energies,other,warnings",
        "line,reaction,end,A1,Z1,A2,Z2,B0,RB0,Vpocket,Bcap,RB,Bm,hw,hw0,W1,Qvalue,Estar,mu,"
        "energies,warnings,sigma_mb@E*=30"}) {
    EXPECT_FALSE(batch::is_summary_header(earlier)) << earlier;
  }
}

// The default end writes "complete". Each value is in shortest form: 12.0 and 1.0 lose their
// decimals, Bm shows all seventeen digits, and Estar is 76.5 - 30.75 = 45.75. energy_count fills
// the energies column, and the empty warnings field leaves the trailing comma.
TEST(SummaryRow, CompleteRunHasEveryValue) {
  batch::ReactionOutcome outcome;
  outcome.found.barrier = {.B0 = 76.5,
                           .RB0 = 11.75,
                           .Vpocket = 60.25,
                           .Bcap = 16.25,
                           .RB = 11.5,
                           .Bm = 0.1 + 0.2,
                           .hw = 1.5,
                           .hw0 = 4.5,
                           .W1 = 2.5,
                           .Qvalue = -30.75,
                           .Estar = 76.5 + -30.75,
                           .mu = 1.0};
  outcome.found.energy_count = 87;
  EXPECT_EQ(row(reaction_line(2, {16, 8, 208, 82}), "16O_208Pb", outcome),
            "2,16O_208Pb,complete,16,8,208,82,76.5,11.75,60.25,16.25,11.5,0.30000000000000004,"
            "1.5,4.5,2.5,-30.75,45.75,1,87,");
}

// Three warnings with a repeated code give two codes joined by ';' in first-seen order. The
// messages are not written.
TEST(SummaryRow, WarningsAreTheirCodesEachOnceInTheOrderTheyCame) {
  batch::ReactionOutcome outcome;
  outcome.end = capture::End::ShallowPocket;
  outcome.found.warnings = {{"missing-nuclide", "the target"},
                            {"no-pocket", "no capture pocket"},
                            {"missing-nuclide", "the compound nucleus"}};
  // A shallow pocket writes only the four scan columns B0 to Bcap, here zeros from the default
  // barrier. RB to mu and energies stay empty.
  EXPECT_EQ(row(reaction_line(1, {238, 92, 238, 92}), "238U_238U", outcome),
            "1,238U_238U,shallow_pocket,238,92,238,92,0,0,0,0,,,,,,,,,,missing-nuclide;no-pocket");
}

// Only the text after the last comma counts. The error row's quoted reaction holds commas, but its
// last field is still empty.
TEST(SummaryRow, HasWarningsWhenItsLastFieldIsNotEmpty) {
  EXPECT_TRUE(batch::row_has_warnings(
      "1,238U_238U,shallow_pocket,238,92,238,92,0,0,0,0,,,,,,,,,,no-pocket"));
  EXPECT_FALSE(batch::row_has_warnings(
      "4,80Se_208Pb,shallow_pocket,80,34,208,82,285.5,12,285,0.5,,,,,,,,,,"));
  EXPECT_FALSE(batch::row_has_warnings("7,\"16, 8, x\",error 59,,,,,,,,,,,,,,,,,,"));
}

TEST(SummaryRow, ShallowPocketHasTheScanOnly) {
  batch::ReactionOutcome outcome;
  outcome.end = capture::End::ShallowPocket;
  outcome.found.barrier = {.B0 = 285.5, .RB0 = 12.0, .Vpocket = 285.0, .Bcap = 0.5};
  EXPECT_EQ(row(reaction_line(4, {80, 34, 208, 82}), "80Se_208Pb", outcome),
            "4,80Se_208Pb,shallow_pocket,80,34,208,82,285.5,12,285,0.5,,,,,,,,,,");
}

// end.reset() turns the outcome into an error, and the end column becomes "error" and the
// diagnostic. The mass and charge columns still come from the reaction, 8.5 as written, while
// every barrier column stays empty.
TEST(SummaryRow, ErrorHasItsNumberAndNoValues) {
  batch::ReactionOutcome failed;
  failed.end.reset();
  failed.diagnostic = 38;
  EXPECT_EQ(row(reaction_line(3, {16, 8.5, 208, 82}), "A16Z8.5_208Pb", failed),
            "3,A16Z8.5_208Pb,error 38,16,8.5,208,82,,,,,,,,,,,,,,");

  // This line has no reaction. Its raw text, with commas and spaces, fills the reaction column in
  // double quotes, and the mass and charge columns stay empty.
  batch::ReactionLine unread;
  unread.number = 7;
  unread.text = "16, 8, x";
  failed.diagnostic = 59;
  EXPECT_EQ(row(unread, "", failed), "7,\"16, 8, x\",error 59,,,,,,,,,,,,,,,,,,");
}

// Whatever header a batch accepts, its reader takes back: at the longest header accepted
// the record is read, one byte more is refused before the batch and would have been 66.
TEST(SummaryHeader, IsAcceptedExactlyWhenItsRecordReadsBack) {
  const std::size_t longest = textio::max_record_length - 1;  // and the CR of its end
  const std::size_t plain = batch::summary_header().size();
  // Columns "sigma_mb@Ecm=1000001" of 21 bytes with their comma, the last `longer` of
  // them a digit longer.
  const std::size_t columns = (longest - plain) / 21;
  // The first columns - longer values are 1000001 + i, seven digits and a 21-byte column. The last
  // `longer` values are 10000001 + i, eight digits and 22 bytes. Each step of `longer` therefore
  // adds exactly one byte.
  auto header_with = [&](std::size_t longer) {
    capture::EnergySpec at;
    for (std::size_t i = 0; i < columns; ++i) {
      at.values.push_back(static_cast<double>(i < columns - longer ? 1000001 + i : 10000001 + i));
    }
    return at;
  };
  // This is the remainder (longest - plain) mod 21. If longest - plain were 1000, columns would be
  // 47 (987 bytes) and just_fits 13, and 13 eight-digit columns bring the header to exactly
  // longest.
  const std::size_t just_fits = longest - plain - 21 * columns;
  const capture::EnergySpec fits = header_with(just_fits);
  const capture::EnergySpec too_long = header_with(just_fits + 1);
  // Checks the arithmetic above before the two headers are judged.
  ASSERT_EQ(batch::summary_header({fits}).size(), longest);
  EXPECT_EQ(batch::unreadable_header({fits}), std::nullopt);
  EXPECT_NE(batch::unreadable_header({too_long}), std::nullopt);

  test_support::TemporaryDirectory dir;
  // read_regular_file either returns a value or throws IoFailure. Each branch checks that the
  // expected header reached it.
  for (const capture::EnergySpec* at : {&fits, &too_long}) {
    const std::string path = (dir / "summary.csv").string();
    test_support::write_file(path, batch::summary_header({*at}) + "\r\n");
    try {
      EXPECT_TRUE(textio::read_regular_file(path, batch::summary_unit).has_value());
      EXPECT_EQ(at, &fits);
    } catch (const textio::IoFailure& failure) {
      EXPECT_EQ(at, &too_long);
      EXPECT_EQ(failure.number(), static_cast<int>(textio::Diagnostic::RecordTooLong));
    }
  }
  // With the band's edges the same energies make a header three times as long.
  EXPECT_NE(batch::unreadable_header({header_with(0), 0.68}), std::nullopt);
}

}  // namespace
