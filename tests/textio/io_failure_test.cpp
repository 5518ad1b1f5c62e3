// The diagnostic lines of failed reads and writes: prefix, severity, number, text,
// channel and file.

#include "textio/io_failure.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using textio::Diagnostic;

struct LineCase {
  Diagnostic number;
  bool severe;
  int unit;
  const char* file;
  const char* line;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << static_cast<int>(c.number); }

class DiagnosticLine : public testing::TestWithParam<LineCase> {};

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

TEST(IoFailure, CarriesItsSevereLine) {
  const textio::IoFailure failure(Diagnostic::WriteError, 11, "/w/T.dat");
  EXPECT_EQ(failure.number(), 38);
  EXPECT_EQ(failure.unit(), 11);
  EXPECT_EQ(failure.file(), "/w/T.dat");
  EXPECT_STREQ(failure.what(), "capture: severe (38): error during write, unit 11, file /w/T.dat");
}

}  // namespace
