// Free-form reading of reals from the table file and the console: separators, nulls,
// repeats, slashes, exponents, reads over several records, the diagnostics of bad
// input and where they point, the end-of-file test and the rewind. Reads run with the
// usual read-ahead and with reads of a few bytes, so that items, line ends and blank
// runs straddle the edge of the buffered bytes.

#include "textio/free_form_reader.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_files.h"
#include "textio/channel_file.h"
#include "textio/input_channel.h"
#include "textio/io_failure.h"

namespace {

using test_support::TemporaryDirectory;
using test_support::write_file;
using textio::InputChannel;
using textio::IoFailure;

// The value every target holds before a read: a target still holding it was not assigned.
constexpr double kept = -999.0;
// The unit number the table channel is opened with; the failure tests check that each diagnostic
// carries it back.
constexpr int table_unit = 1;
// Bytes a channel reads at a time: the usual read-ahead, and reads that cut the input
// into pieces smaller than its items.
constexpr std::size_t read_sizes[] = {textio::default_read_size, 1, 2, 3, 7};

// Reads `count` targets, all `kept` before the read.
std::vector<double> read_values(InputChannel& channel, std::size_t count) {
  // Filling every target with kept before the read is what lets a case tell a null, a slash or a
  // repeated null from a value the read assigned.
  std::vector<double> targets(count, kept);
  textio::read_free_form(channel, targets);
  return targets;
}

// The diagnostic number a read ends with, 0 when it succeeds.
int failure_of_read(InputChannel& channel, std::vector<double>& targets) {
  // Only IoFailure is caught, so any other exception still fails the test. The targets are taken
  // by reference so that a test can look at what was assigned before the failure.
  try {
    textio::read_free_form(channel, targets);
  } catch (const IoFailure& failure) {
    return failure.number();
  }
  return 0;
}

// The failure a read ends with, if any.
std::optional<IoFailure> failure_of(InputChannel& channel, std::size_t count) {
  // Returns the failure itself so that a test can check its number, unit, file and location;
  // nullopt means the read filled every target.
  std::vector<double> targets(count, kept);
  try {
    textio::read_free_form(channel, targets);
  } catch (const IoFailure& failure) {
    return failure;
  }
  return std::nullopt;
}

// A console whose typed input is `text`, followed by the end of the input.
class ConsoleInput {
 public:
  // The whole text is written before any read, and a short write throws rather than leaving a
  // console with only part of its input.
  explicit ConsoleInput(std::string_view text) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
    read_end_ = textio::FileDescriptor(ends[0]);
    textio::FileDescriptor write_end(ends[1]);
    if (::write(write_end.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      throw std::runtime_error("pipe write failed");
    }
  }
  // Each call makes a fresh channel on the same read end, labelled "/dev/stdin". The channel is
  // given only the raw descriptor from get(), so this object must outlive it.
  InputChannel channel(std::size_t read_size = textio::default_read_size) const {
    return InputChannel::console(read_end_.get(), "/dev/stdin", read_size);
  }

 private:
  textio::FileDescriptor read_end_;
};

// Fixture with its own temporary directory. path() always names the same file in it, so a second
// open_table in one test overwrites the first content.
class TableFile : public testing::Test {
 protected:
  // Writes the content, then opens it as table_unit. read_size is how many bytes the channel reads
  // at a time.
  InputChannel open_table(std::string_view content,
                          std::size_t read_size = textio::default_read_size) {
    write_file(path(), content);
    return InputChannel::open_file(table_unit, path().string(), read_size);
  }
  std::filesystem::path path() const { return dir_ / "WS4_Beta4.txt"; }

  TemporaryDirectory dir_;
};

// name labels the case in output and in the test name; the size of expected also fixes how many
// targets the read fills.
struct ReadCase {
  const char* name;
  const char* input;
  std::vector<double> expected;
};
// PrintTo makes gtest show the case name rather than a byte dump of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadsValues : public TableFile, public testing::WithParamInterface<ReadCase> {};

// The values' bit patterns, so that a zero's sign counts.
std::vector<std::uint64_t> bits_of(const std::vector<double>& values) {
  std::vector<std::uint64_t> bits;
  for (const double value : values) bits.push_back(std::bit_cast<std::uint64_t>(value));
  return bits;
}

TEST_P(ReadsValues, FromTheTableFile) {
  // Each read size gets a fresh file and channel. The same values must come out whether the input
  // arrives with the usual read-ahead or one, two, three or seven bytes at a time.
  for (const std::size_t read_size : read_sizes) {
    InputChannel channel = open_table(GetParam().input, read_size);
    EXPECT_EQ(bits_of(read_values(channel, GetParam().expected.size())),
              bits_of(GetParam().expected))
        << "read size " << read_size;
  }
}

// A null leaves its target at kept. "3*0.5" assigns 0.5 three times, and "2*" alone repeats a
// null. A repeat longer than the targets just fills them all. A slash, even right behind a value,
// ends the read and leaves the rest unassigned. Values past the last target are skipped with the
// rest of their record. D, Q and E are all exponent letters, in either case.
INSTANTIATE_TEST_SUITE_P(
    Records, ReadsValues,
    testing::Values(
        ReadCase{"RunsOfBlanks", "  118   50  -62.2   0.1    -0.05\n", {118, 50, -62.2, 0.1, -0.05}},
        ReadCase{"Tabs", "\t118\t50 \t-62.2\t\t0.1\t-0.05\n", {118, 50, -62.2, 0.1, -0.05}},
        ReadCase{"Commas", "118,50,-62.2,0.1,-0.05\n", {118, 50, -62.2, 0.1, -0.05}},
        ReadCase{"BlanksAroundCommas", "118 , 50 ,-62.2,  0.1 ,\t-0.05\n",
                 {118, 50, -62.2, 0.1, -0.05}},
        ReadCase{"NullValues", "118,,-62.2,,-0.05\n", {118, kept, -62.2, kept, -0.05}},
        ReadCase{"NullBetweenBlankedCommas", "118 , , -62.2\n", {118, kept, -62.2}},
        ReadCase{"CommaStartingTheReadIsNull", " ,50,-62.2\n", {kept, 50, -62.2}},
        ReadCase{"NullAcrossTheRecordEnd", "118,\n,-62.2\n", {118, kept, -62.2}},
        ReadCase{"Repeat", "3*0.5 1 2\n", {0.5, 0.5, 0.5, 1, 2}},
        ReadCase{"RepeatedNulls", "2* 7 8 9\n", {kept, kept, 7, 8, 9}},
        ReadCase{"RepeatedNullsBeforeComma", "2*,7\n", {kept, kept, 7}},
        ReadCase{"RepeatBeyondTheTargets", "7*1.5\n", {1.5, 1.5, 1.5, 1.5, 1.5}},
        ReadCase{"Slash", "118 50 / 9\n", {118, 50, kept, kept, kept}},
        ReadCase{"SlashRightBehindAValue", "118 50/9\n", {118, 50, kept, kept, kept}},
        ReadCase{"Exponents", "1.5D2 1.5d2 1.5E2 1.5e2 2Q-3 2q-3 2E-3 1.5e+2\n",
                 {150, 150, 150, 150, 0.002, 0.002, 0.002, 150}},
        ReadCase{"NumberForms", "48 +7 48. .5 -.25 1.e2 007\n", {48, 7, 48, 0.5, -0.25, 100, 7}},
        ReadCase{"SpanningRecords", "118 50 -62.2\n0.1 -0.05\n", {118, 50, -62.2, 0.1, -0.05}},
        ReadCase{"EmptyAndBlankRecordsSkipped", "118 50\n\n   \n-62.2 0.1 -0.05\n",
                 {118, 50, -62.2, 0.1, -0.05}},
        ReadCase{"RestOfRecordSkipped", "118 50 -62.2 0.1 -0.05 7 8\n",
                 {118, 50, -62.2, 0.1, -0.05}},
        ReadCase{"CarriageReturnLineFeed", "118 50\r\n-62.2 0.1 -0.05\r\n",
                 {118, 50, -62.2, 0.1, -0.05}},
        ReadCase{"LastLineWithoutLineFeed", "118 50 -62.2 0.1 -0.05", {118, 50, -62.2, 0.1, -0.05}},
        ReadCase{"LastLineEndingInCarriageReturn", "118 50 -62.2\r", {118, 50, -62.2}},
        // Below the smallest subnormal a value is zero; subnormals and the largest
        // double convert exactly.
        ReadCase{"ExtremeMagnitudes", "1e-400 -1e-400 4.9406564584124654e-324 1e-310 1.7976931348623157e308\n",
                 {0.0, -0.0, std::numeric_limits<double>::denorm_min(), 1e-310,
                  std::numeric_limits<double>::max()}},
        ReadCase{"LongMantissa", "0.1000000000000000055511151231257827021181583404541015625\n", {0.1}}),
    [](const testing::TestParamInfo<ReadCase>& test) { return test.param.name; });

// One record with 70000 blanks before its items and 300000 after "1 2 3 4 5" and "99 99". The
// first read takes 1 to 5 and must skip the rest of that record, so that the second read starts on
// the line with 6 to 10.
TEST_F(TableFile, RecordLongerThanTheReadAheadBuffer) {
  const std::string record =
      std::string(70000, ' ') + "1 2 3 4 5" + std::string(300000, ' ') + "99 99\n";
  InputChannel channel = open_table(record + "6 7 8 9 10\n");
  EXPECT_EQ(read_values(channel, 5), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(read_values(channel, 5), (std::vector<double>{6, 7, 8, 9, 10}));
}

// Each read starts on a new record and drops what is left of its last one. The first read takes 1
// 2 3 and then 4 5, dropping 6 and 7. The second takes 8 to 12 and drops 13. The third takes 14
// and 15 and drops 16 to 18.
TEST_F(TableFile, EachReadStartsWithANewRecord) {
  InputChannel channel = open_table("1 2 3\n4 5 6 7\n8 9 10 11 12 13\n14 15 16 17 18\n");
  EXPECT_EQ(read_values(channel, 5), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(read_values(channel, 5), (std::vector<double>{8, 9, 10, 11, 12}));
  EXPECT_EQ(read_values(channel, 2), (std::vector<double>{14, 15}));
}

// number is the diagnostic the read must end with. Each case reads five targets.
struct FailureCase {
  const char* name;
  const char* input;
  int number;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailsWith : public TableFile, public testing::WithParamInterface<FailureCase> {};

// Besides the number, the failure must name the table unit and the file's path, at every read
// size.
TEST_P(FailsWith, TheDiagnosticNamingTheChannel) {
  for (const std::size_t read_size : read_sizes) {
    SCOPED_TRACE(read_size);
    InputChannel channel = open_table(GetParam().input, read_size);
    const std::optional<IoFailure> failure = failure_of(channel, 5);
    ASSERT_TRUE(failure) << "the read succeeded";
    EXPECT_EQ(failure->number(), GetParam().number);
    EXPECT_EQ(failure->unit(), table_unit);
    EXPECT_EQ(failure->file(), path().string());
  }
}

// A word built only of digits, signs, points, '*' and exponent letters that does not
// convert gives 64; any other character gives 59.
INSTANTIATE_TEST_SUITE_P(
    BadInput, FailsWith,
    testing::Values(
        FailureCase{"ElementSymbol", "48, 20, Ca, 0, 0\n", 59},
        FailureCase{"TrailingLetter", "12a\n", 59},
        FailureCase{"Word", "abc\n", 59},
        FailureCase{"LogicalT", "T\n", 59},
        FailureCase{"LogicalDotF", ".F.\n", 59},
        FailureCase{"QuotedText", "'text'\n", 59},
        FailureCase{"DoubleQuotedText", "\"text\"\n", 59},
        FailureCase{"Infinity", "Inf\n", 59},
        FailureCase{"NotANumber", "NaN\n", 59},
        FailureCase{"LetterRepeatCount", "a*5\n", 59},
        FailureCase{"LetterRepeatedValue", "2*x\n", 59},
        FailureCase{"CtrlZInAFile", "\x1a\n", 59},
        FailureCase{"TwoPoints", "1.2.3\n", 64},
        FailureCase{"TwoSigns", "+-5\n", 64},
        FailureCase{"LonePlus", "+\n", 64},
        FailureCase{"LoneMinus", "-\n", 64},
        FailureCase{"LonePoint", ".\n", 64},
        FailureCase{"LoneExponentLetter", "D\n", 64},
        FailureCase{"MissingExponentDigits", "1e\n", 64},
        FailureCase{"MissingExponentDigitsAfterSign", "1e+\n", 64},
        FailureCase{"MissingMantissa", "e5\n", 64},
        FailureCase{"PointInExponent", "1e5.0\n", 64},
        FailureCase{"TrailingSign", "1-\n", 64},
        FailureCase{"Overflow", "1e999\n", 64},
        FailureCase{"NegativeOverflow", "-1.8e308\n", 64},
        FailureCase{"HugeExponent", "1e99999999999999999999\n", 64},
        FailureCase{"ZeroRepeatCount", "0*5\n", 64},
        FailureCase{"MissingRepeatCount", "*5\n", 64},
        FailureCase{"SignedRepeatCount", "+2*5\n", 64},
        FailureCase{"TwoStars", "2*3*4\n", 64},
        FailureCase{"EmptyFile", "", 24},
        FailureCase{"OnlyEmptyLines", "\n\n  \n", 24},
        FailureCase{"FileEndsBeforeTheTargetsAreFilled", "1 2\n3\n", 24}),
    [](const testing::TestParamInfo<FailureCase>& test) { return test.param.name; });

// A failed read keeps the values it assigned before the failure. The short table leaves 1 and 2
// with diagnostic 24, and "Ca" stops the second read after 1 and 2 with 59. The targets at and
// after the failure keep kept.
TEST_F(TableFile, TargetsFilledBeforeAFailureKeepTheirNewValues) {
  std::vector<double> targets(5, kept);
  InputChannel short_table = open_table("1 2\n");
  EXPECT_EQ(failure_of_read(short_table, targets), 24);
  EXPECT_EQ(targets, (std::vector<double>{1, 2, kept, kept, kept}));

  targets.assign(5, kept);
  InputChannel bad_table = open_table("1 2 Ca 4 5\n");
  EXPECT_EQ(failure_of_read(bad_table, targets), 59);
  EXPECT_EQ(targets, (std::vector<double>{1, 2, kept, kept, kept}));
}

// Pins the whole text of what(): the "capture" prefix, the number in parentheses, the message, the
// unit and the file.
TEST_F(TableFile, DiagnosticLineOfAFailedRead) {
  InputChannel channel = open_table("48, 20, Ca, 0, 0\n");
  std::vector<double> targets(5);
  try {
    textio::read_free_form(channel, targets);
    FAIL() << "the read succeeded";
  } catch (const IoFailure& failure) {
    EXPECT_STREQ(failure.what(),
                 ("capture: severe (59): list-directed I/O syntax error, unit 1, file " +
                  path().string()).c_str());
  }
}

TEST_F(TableFile, LocationLineOfAFailedRead) {
  InputChannel channel = open_table("16 8 -4.737 0.1 0\n48, 20, Ca, 0, 0\n");
  read_values(channel, 5);
  const std::optional<IoFailure> failure = failure_of(channel, 5);
  ASSERT_TRUE(failure);
  EXPECT_EQ(textio::location_line(*failure),
            "capture: at line 2, column 9 of " + path().string() + ": 'Ca'");
}

// Where a failed read points: the line and column of the item (its first 40 bytes
// shown), or of the place where the input ended.
struct LocationCase {
  const char* name;
  std::string input;
  // true feeds the input through a console pipe instead of the table file.
  bool console;
  int number;
  // The expected line and column, both counted from 1, the item's text as shown, and whether that
  // text was cut.
  textio::InputLocation location;
};
void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

class LocatesTheFailure : public TableFile, public testing::WithParamInterface<LocationCase> {};

// A ConsoleInput is built for every case so that both sources share one loop; for table cases it
// holds an empty text and goes unused.
TEST_P(LocatesTheFailure, AtItsLineAndColumn) {
  const LocationCase& c = GetParam();
  for (const std::size_t read_size : read_sizes) {
    SCOPED_TRACE(read_size);
    const ConsoleInput console(c.console ? c.input : "");
    InputChannel channel = c.console ? console.channel(read_size) : open_table(c.input, read_size);
    const std::optional<IoFailure> failure = failure_of(channel, 5);
    ASSERT_TRUE(failure) << "the read succeeded";
    EXPECT_EQ(failure->number(), c.number);
    ASSERT_TRUE(failure->location());
    EXPECT_EQ(failure->location()->line, c.location.line);
    EXPECT_EQ(failure->location()->column, c.location.column);
    EXPECT_EQ(failure->location()->text, c.location.text);
    EXPECT_EQ(failure->location()->text_cut, c.location.text_cut);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LocatesTheFailure,
    testing::Values(
        LocationCase{"WordOnALaterLine", "1 2\n\n 3\t4,Ca\n", false, 59, {3, 6, "Ca", false}},
        LocationCase{"MalformedNumber", "1 2\n3 1.2.3 5\n", false, 64, {2, 3, "1.2.3", false}},
        LocationCase{"Overflow", "1 2 3 4 1e999\n", false, 64, {1, 9, "1e999", false}},
        LocationCase{"RepeatedWord", "1 2*x\n", false, 59, {1, 3, "2*x", false}},
        LocationCase{"CarriageReturnLineFeedLines", "1 2\r\n3 x\r\n", false, 59, {2, 3, "x", false}},
        LocationCase{"NulBytes", std::string("1 \0\0\0 2\n", 9), false, 59,
                     {1, 3, std::string(3, '\0'), false}},
        LocationCase{"LongWordCut", "1 " + std::string(50, 'a') + " 2\n", false, 59,
                     {1, 3, std::string(40, 'a'), true}},
        LocationCase{"WordBehindALongRunOfBlanks", std::string(70000, ' ') + "Ca\n", false, 59,
                     {1, 70001, "Ca", false}},
        LocationCase{"EndBehindTheLastLineFeed", "1 2\n3\n", false, 24, {3, 1, "", false}},
        LocationCase{"EndWithinTheLastLine", "1 2\n3 4", false, 24, {2, 4, "", false}},
        LocationCase{"EmptyInput", "", false, 24, {1, 1, "", false}},
        LocationCase{"ConsoleWord", "48 20\n208 Pb\n", true, 59, {2, 5, "Pb", false}},
        LocationCase{"ConsoleEndOfInputLine", "1 2\n\x1a\n3 4 5\n", true, 24, {2, 1, "", false}}),
    [](const testing::TestParamInfo<LocationCase>& test) { return test.param.name; });

// The content is written as it stands; the case checks at_end_of_file after `reads` reads against
// at_end.
struct EndOfFileCase {
  const char* name;
  const char* content;
  int reads;  // five-value reads before the end-of-file test
  bool at_end;
};
void PrintTo(const EndOfFileCase& c, std::ostream* os) { *os << c.name; }

class EndOfFileTest : public TableFile, public testing::WithParamInterface<EndOfFileCase> {};

// The values of these reads are not checked; only the flag after them matters.
TEST_P(EndOfFileTest, AfterTheReads) {
  InputChannel channel = open_table(GetParam().content);
  for (int i = 0; i < GetParam().reads; ++i) read_values(channel, 5);
  EXPECT_EQ(channel.at_end_of_file(), GetParam().at_end);
}

// The flag turns true after the last record whether or not the file ends with a line feed. A
// trailing empty or blank line keeps it false even though no value is left.
INSTANTIATE_TEST_SUITE_P(
    Files, EndOfFileTest,
    testing::Values(
        EndOfFileCase{"EmptyFile", "", 0, true},
        EndOfFileCase{"BeforeTheFirstRead", "1 2 3 4 5\n", 0, false},
        EndOfFileCase{"AfterTheLastLine", "1 2 3 4 5\n6 7 8 9 10\n", 2, true},
        EndOfFileCase{"AfterTheLastLineWithoutLineFeed", "1 2 3 4 5\n6 7 8 9 10", 2, true},
        EndOfFileCase{"InFrontOfAnExtraEmptyLine", "1 2 3 4 5\n6 7 8 9 10\n\n", 2, false},
        EndOfFileCase{"InFrontOfBlankLines", "1 2 3 4 5\n6 7 8 9 10\n  \n \n", 2, false},
        EndOfFileCase{"BetweenRecords", "1 2 3 4 5\n6 7 8 9 10\n", 1, false}),
    [](const testing::TestParamInfo<EndOfFileCase>& test) { return test.param.name; });

// The end-of-file test must not use up the record it looks at: the next read still gets 6 to 10.
TEST_F(TableFile, NextRecordAfterTheTestIsTheOneFollowing) {
  InputChannel channel = open_table("1 2 3 4 5\n6 7 8 9 10\n");
  read_values(channel, 5);
  ASSERT_FALSE(channel.at_end_of_file());
  EXPECT_EQ(read_values(channel, 5), (std::vector<double>{6, 7, 8, 9, 10}));
}

// In front of the empty line the flag is false, the next read fails with 24, and only that failed
// read sets the flag.
TEST_F(TableFile, ExtraEmptyLineEndsTheNextReadWith24) {
  InputChannel channel = open_table("1 2 3 4 5\n\n");
  read_values(channel, 5);
  ASSERT_FALSE(channel.at_end_of_file());
  std::vector<double> targets(5, kept);
  EXPECT_EQ(failure_of_read(channel, targets), 24);
  EXPECT_TRUE(channel.at_end_of_file());
}

// The rewind works mid-file and also after a read has failed with 24 at the end of the file.
TEST_F(TableFile, RewindStartsOverWithTheFirstRecord) {
  InputChannel channel = open_table("1 2 3 4 5\n6 7 8 9 10\n");
  read_values(channel, 5);
  channel.rewind();
  EXPECT_EQ(read_values(channel, 5), (std::vector<double>{1, 2, 3, 4, 5}));

  // A rewind after the end of the file clears the end-of-file flag.
  read_values(channel, 5);
  std::vector<double> targets(5, kept);
  ASSERT_EQ(failure_of_read(channel, targets), 24);
  channel.rewind();
  EXPECT_FALSE(channel.at_end_of_file());
  EXPECT_EQ(read_values(channel, 5), (std::vector<double>{1, 2, 3, 4, 5}));
}

// An empty file is at its end even right after a rewind, so a scan loop over it makes no read.
TEST_F(TableFile, RewoundEmptyFileIsAtItsEnd) {
  InputChannel channel = open_table("");
  channel.rewind();
  EXPECT_TRUE(channel.at_end_of_file());
}

// Scans a table many times the size of the read-ahead buffer the way the partner
// lookup does: test for the end, read, and rewind after the scan.
TEST_F(TableFile, RepeatedScansOfALargeTable) {
  // Record i holds i, i % 130, -(i + 0.25), 0.125 and i written as "ie2", with runs of blanks, a
  // tab and CRLF. For example, i = 131 gives "  131   1  -131.25  0.125\t131e2\r\n", read as 131,
  // 1, -131.25, 0.125, 13100.
  constexpr int records = 10000;
  std::string content;
  for (int i = 1; i <= records; ++i) {
    content += "  " + std::to_string(i) + "   " + std::to_string(i % 130) + "  -" +
               std::to_string(i) + ".25  0.125\t" + std::to_string(i) + "e2\r\n";
  }
  InputChannel channel = open_table(content);
  for (int scan = 0; scan < 2; ++scan) {
    int read = 0;
    // The loop stops on the flag rather than on a failure. The file ends right after the last
    // CRLF, so the flag turns true after record 10000.
    while (!channel.at_end_of_file()) {
      const std::vector<double> values = read_values(channel, 5);
      ++read;
      const std::vector<double> expected{static_cast<double>(read), static_cast<double>(read % 130),
                                         -(read + 0.25), 0.125, read * 100.0};
      ASSERT_EQ(values, expected) << "record " << read;
    }
    EXPECT_EQ(read, records);
    // The second pass must read all 10000 records again from the start.
    channel.rewind();
  }
}

// Opening a path that does not exist creates it empty, and the first read then fails with 24, as
// for any empty file.
TEST_F(TableFile, MissingFileIsCreatedEmpty) {
  InputChannel channel = InputChannel::open_file(table_unit, path().string());
  EXPECT_TRUE(std::filesystem::exists(path()));
  EXPECT_EQ(std::filesystem::file_size(path()), 0u);
  std::vector<double> targets(5, kept);
  EXPECT_EQ(failure_of_read(channel, targets), 24);
}

// A directory at the path makes open_file throw 30, with the unit and file set.
TEST_F(TableFile, DirectoryInPlaceOfTheFileGives30) {
  std::filesystem::create_directory(path());
  try {
    InputChannel::open_file(table_unit, path().string());
    FAIL() << "the directory was opened";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.number(), 30);
    EXPECT_EQ(failure.unit(), table_unit);
    EXPECT_EQ(failure.file(), path().string());
  }
}

// With only owner write permission, opening must fail with 9. The access check skips the test for
// a process that reads the file anyway.
TEST_F(TableFile, UnreadableFileGives9) {
  write_file(path(), "1 2 3 4 5\n");
  std::filesystem::permissions(path(), std::filesystem::perms::owner_write);
  if (::access(path().c_str(), R_OK) == 0) {
    GTEST_SKIP() << "this user reads files without read permission (root)";
  }
  try {
    InputChannel::open_file(table_unit, path().string());
    FAIL() << "the unreadable file was opened";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.number(), 9);
    EXPECT_EQ(failure.file(), path().string());
  }
}

// The channel is given the pipe's write end, so the system read fails and the read ends with 39
// rather than the 24 of an ended input.
TEST(ConsoleRead, FailedReadGives39) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const textio::FileDescriptor read_end(ends[0]), write_end(ends[1]);
  // Reading the end of a pipe meant for writing fails in the system.
  InputChannel channel = InputChannel::console(write_end.get());
  std::vector<double> targets(4, kept);
  EXPECT_EQ(failure_of_read(channel, targets), 39);
}

struct ConsoleCase {
  const char* name;
  const char* typed;
  // kept marks a target the read did not assign.
  std::vector<double> expected;  // the targets after the read
  int number;                    // the diagnostic the read ends with, 0 for none
};
void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }

class ConsoleAnswer : public testing::TestWithParam<ConsoleCase> {};

// Whatever the outcome, the targets must match expected. A console failure carries unit -4 and the
// file "/dev/stdin".
TEST_P(ConsoleAnswer, FillsTheFourNumbers) {
  const ConsoleInput console(GetParam().typed);
  InputChannel channel = console.channel();
  std::vector<double> targets(4, kept);
  try {
    textio::read_free_form(channel, targets);
    EXPECT_EQ(GetParam().number, 0);
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.number(), GetParam().number);
    EXPECT_EQ(failure.unit(), -4);
    EXPECT_EQ(failure.file(), "/dev/stdin");
  }
  EXPECT_EQ(targets, GetParam().expected);
}

// On the console, a line of only "\x1a", with or without CR, ends the input like the end of the
// pipe. The read stops with 24, and the lines after it are not read. The same byte among values on
// a line is a syntax error, 59, as it is in a file.
INSTANTIATE_TEST_SUITE_P(
    Console, ConsoleAnswer,
    testing::Values(
        ConsoleCase{"OneLine", "48 20 208 82\n", {48, 20, 208, 82}, 0},
        ConsoleCase{"Commas", "48,20,208,82\n", {48, 20, 208, 82}, 0},
        ConsoleCase{"SeveralLines", "48\n20,\n\n208 82\n", {48, 20, 208, 82}, 0},
        ConsoleCase{"WithoutLineFeed", "48 20 208 82", {48, 20, 208, 82}, 0},
        ConsoleCase{"ThreeNumbersThenEnd", "48 20 208\n", {48, 20, 208, kept}, 24},
        ConsoleCase{"NothingTyped", "", {kept, kept, kept, kept}, 24},
        ConsoleCase{"CtrlZLine", "48 20\n\x1a\n208 82\n", {48, 20, kept, kept}, 24},
        ConsoleCase{"CtrlZLineWithCarriageReturn", "48 20\n\x1a\r\n", {48, 20, kept, kept}, 24},
        ConsoleCase{"CtrlZAmongValues", "48 20 208 \x1a\n", {48, 20, 208, kept}, 59}),
    [](const testing::TestParamInfo<ConsoleCase>& test) { return test.param.name; });

}  // namespace
