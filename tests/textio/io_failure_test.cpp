// The diagnostic lines of failed reads and writes: prefix, severity, number, text,
// channel and file; and the line after it that says where a read failed.

#include "textio/io_failure.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "textio/excerpt.h"

namespace {

using textio::Diagnostic;

struct LineCase {
  // Each case holds the arguments for diagnostic_line and the exact line expected from them.
  Diagnostic number;
  // True gives "severe" in the line and false gives "error", as in the OutputConversion case,
  // whose number is still 63.
  bool severe;
  // The unit is printed as given, including negative units such as -4 for /dev/stdin.
  int unit;
  const char* file;
  const char* line;
};
// A failing case is reported by its enum value, which the cases show equals the number in
// parentheses, for example 38 for WriteError.
void PrintTo(const LineCase& c, std::ostream* os) { *os << static_cast<int>(c.number); }

class DiagnosticLine : public testing::TestWithParam<LineCase> {};

// The whole string is compared, so any change to wording, spacing, punctuation or field order
// fails every case.
TEST_P(DiagnosticLine, NamesNumberTextChannelAndFile) {
  const LineCase& c = GetParam();
  EXPECT_EQ(textio::diagnostic_line(c.number, c.severe, c.unit, c.file), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    EveryNumber, DiagnosticLine,
    testing::Values(
        LineCase{Diagnostic::PermissionDenied, true, 3, "/w/sigma_cap.DAT",
                 "capture: severe (9): permission to access file denied, unit 3, file /w/sigma_cap.DAT"},
        LineCase{Diagnostic::EndOfFile, true, -4, "/dev/stdin",
                 "capture: severe (24): end-of-file during read, unit -4, file /dev/stdin"},
        LineCase{Diagnostic::OpenFailure, true, 10, "/w/Potential.DAT",
                 "capture: severe (30): open failure, unit 10, file /w/Potential.DAT"},
        LineCase{Diagnostic::WriteError, true, 11, "/w/T.dat",
                 "capture: severe (38): error during write, unit 11, file /w/T.dat"},
        LineCase{Diagnostic::ReadError, true, 1, "/w/WS4_Beta4.txt",
                 "capture: severe (39): error during read, unit 1, file /w/WS4_Beta4.txt"},
        LineCase{Diagnostic::SyntaxError, true, 1, "/w/WS4_Beta4.txt",
                 "capture: severe (59): list-directed I/O syntax error, unit 1, file /w/WS4_Beta4.txt"},
        LineCase{Diagnostic::OutputConversion, false, 12, "/w/Bdis.dat",
                 "capture: error (63): output conversion error, unit 12, file /w/Bdis.dat"},
        LineCase{Diagnostic::InputConversion, true, -4, "/dev/stdin",
                 "capture: severe (64): input conversion error, unit -4, file /dev/stdin"}));

// The constructor takes no severity flag, yet what() gives the severe form, and number() gives 38
// for WriteError, the same as the parameterized case.
TEST(IoFailure, CarriesItsSevereLine) {
  const textio::IoFailure failure(Diagnostic::WriteError, 11, "/w/T.dat");
  EXPECT_EQ(failure.number(), 38);
  EXPECT_EQ(failure.unit(), 11);
  EXPECT_EQ(failure.file(), "/w/T.dat");
  EXPECT_STREQ(failure.what(), "capture: severe (38): error during write, unit 11, file /w/T.dat");
}

// name becomes the test name through the lambda at instantiation, so each name must be unique and
// usable as an identifier.
struct LocatedCase {
  const char* name;
  Diagnostic number;
  // Braced as line, column, the text standing at the failure, and whether more text follows it;
  // true appends "..." after the closing quote.
  textio::InputLocation location;
  std::string line;
};
void PrintTo(const LocatedCase& c, std::ostream* os) { *os << c.name; }

class LocationLine : public testing::TestWithParam<LocatedCase> {};

TEST_P(LocationLine, NamesLineColumnFileAndWhatStandsThere) {
  const LocatedCase& c = GetParam();
  // Unit and file are fixed here because the location line shows the file but not the unit.
  const textio::IoFailure failure(c.number, 1, "/w/WS4_Beta4.txt", c.location);
  EXPECT_EQ(textio::location_line(failure), c.line);
}

// Bytes other than printable ASCII, the quote and the backslash are escaped, so the
// line stays one line of plain text whatever the input held.
INSTANTIATE_TEST_SUITE_P(
    Failures, LocationLine,
    testing::Values(
        LocatedCase{"Word", Diagnostic::SyntaxError, {5000, 7, "Ca", false},
                    "capture: at line 5000, column 7 of /w/WS4_Beta4.txt: 'Ca'"},
        LocatedCase{"CutItem", Diagnostic::InputConversion, {1, 3, "1234", true},
                    "capture: at line 1, column 3 of /w/WS4_Beta4.txt: '1234'..."},
        LocatedCase{"EscapedBytes", Diagnostic::SyntaxError,
                    {2, 1, std::string("a\0\x1a\r\\'\xff", 7), false},
                    "capture: at line 2, column 1 of /w/WS4_Beta4.txt: "
                    "'a\\x00\\x1a\\x0d\\x5c\\x27\\xff'"},
        LocatedCase{"EndOfInput", Diagnostic::EndOfFile, {10000, 1, "", false},
                    "capture: at line 10000, column 1 of /w/WS4_Beta4.txt: the input ends"},
        LocatedCase{"FailedRead", Diagnostic::ReadError, {3, 12, "", false},
                    "capture: at line 3, column 12 of /w/WS4_Beta4.txt: "
                    "the input cannot be read further"}),
    [](const testing::TestParamInfo<LocatedCase>& test) { return test.param.name; });

// A failure built without an InputLocation, here a write, yields an empty location line rather
// than a line with zeros.
TEST(LocationLine, IsEmptyForAFailureThatIsNotARead) {
  EXPECT_EQ(textio::location_line(textio::IoFailure(Diagnostic::WriteError, 11, "/w/T.dat")), "");
}

}  // namespace

namespace {

// Every message quotes input this way: at most 40 bytes, escaped, "..." when it goes on.
TEST(QuotedExcerpt, IsBoundedAndEscaped) {
  // text is quoted with quote as the delimiter; goes_on asks for "..." even when text is short.
  struct Case {
    std::string text;
    char quote;
    bool goes_on;
    std::string shown;
  };
  // The quote passed decides which quote is escaped: with ' the apostrophe becomes \x27 and double
  // quotes stay, and with " it is the reverse. The backslash is always escaped as \x5c. Exactly 40
  // bytes are shown whole, but 1<<20 bytes are cut to 40 and get "..." although goes_on is false.
  for (const Case& c : std::vector<Case>{
           {"Ca", '\'', false, "'Ca'"},
           {"Ca", '\'', true, "'Ca'..."},
           {"it's \"x\"\\", '\'', false, "'it\\x27s \"x\"\\x5c'"},
           {"it's \"x\"", '"', false, "\"it's \\x22x\\x22\""},
           {std::string("\x1b[2J\0\xfc\n", 7), '\'', false, "'\\x1b[2J\\x00\\xfc\\x0a'"},
           {std::string(40, 'x'), '\'', false, "'" + std::string(40, 'x') + "'"},
           {std::string(1 << 20, 'x'), '\'', false, "'" + std::string(40, 'x') + "'..."}}) {
    // A failed case shows only the strings, so use the Case text to tell which entry failed.
    EXPECT_EQ(textio::quoted_excerpt(c.text, c.quote, c.goes_on), c.shown);
  }
}

}  // namespace
