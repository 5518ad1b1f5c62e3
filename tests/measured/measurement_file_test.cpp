/*
 * Tests the CSV reader of measured cross sections, whose input is "# key: value" provenance lines
 * followed by a header whose column names (Ecm_MeV, sigma_mb, dsigma_mb) locate the values in each
 * row, in whatever order the columns stand. The reaction comes either from a "# reaction:" line or
 * from a Reaction the caller passes, and the caller's wins over the file's. Every malformed input
 * must throw capture::Error number 64, whose message names the file and, where one applies, the
 * line and column. A file that cannot be opened throws number 30 instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "capture/error.h"
#include "capture/measurement.h"
#include "support/test_files.h"

namespace {

// Each "# key:" line fills one field of the Measurement, and the two reference lines accumulate in
// file order. The reaction token before the parenthesis, 16O_208Pb, is what the name check below
// expects as the measurement's name.
constexpr const char* provenance =
    "# reaction: 16O_208Pb (A1 Z1 A2 Z2 = 16 8 208 82)\n"
    "# source: an entry, subentry 2\n"
    "# reference: first\n"
    "# reference: second\n"
    "# observable: fission\n"
    "# energy: Ecm_MeV = E_given_MeV * A2/(A1+A2)\n";

TEST(MeasurementFile, ReadsColumnsByNameWithAndWithoutUncertainties) {
  // Columns in another order, an extra one, CR LF line ends and a blank line.
  const capture::Measurement measurement = capture::parse_measurement(
      std::string(provenance) +
          "subentry,sigma_mb,Ecm_MeV,dsigma_mb\r\n"
          "A,26.3,74.4714,0.9\r\n"
          "\r\n"
          "B,3e-06, 63.1429 ,\r\n",
      "x.csv");
  EXPECT_EQ(measurement.name, "16O_208Pb");
  EXPECT_EQ(measurement.reaction.A1, 16);
  EXPECT_EQ(measurement.reaction.Z1, 8);
  EXPECT_EQ(measurement.reaction.A2, 208);
  EXPECT_EQ(measurement.reaction.Z2, 82);
  EXPECT_EQ(measurement.observable, "fission");
  EXPECT_EQ(measurement.energy, "Ecm_MeV = E_given_MeV * A2/(A1+A2)");
  EXPECT_EQ(measurement.sources, std::vector<std::string>{"an entry, subentry 2"});
  EXPECT_EQ(measurement.references, (std::vector<std::string>{"first", "second"}));
  ASSERT_EQ(measurement.points.size(), 2u);
  // The blanks around 63.1429 are trimmed, and the extra subentry column is ignored rather than
  // refused.
  EXPECT_EQ(measurement.points[0].E, 74.4714);
  EXPECT_EQ(measurement.points[0].sigma, 26.3);
  EXPECT_EQ(measurement.points[0].dsigma, 0.9);
  EXPECT_EQ(measurement.points[1].E, 63.1429);
  EXPECT_EQ(measurement.points[1].sigma, 3e-06);
  // An empty dsigma_mb field reads as NaN, which marks a point with no uncertainty, not one with
  // zero.
  EXPECT_TRUE(std::isnan(measurement.points[1].dsigma));
}

TEST(MeasurementFile, TakesTheReactionFromNotationOrFromTheCaller) {
  const std::string points = "Ecm_MeV,sigma_mb\n180,0.135\n";
  const capture::Measurement named =
      capture::parse_measurement("# reaction: 48Ca + 238U\n" + points, "x.csv");
  EXPECT_EQ(named.reaction.A1, 48);
  EXPECT_EQ(named.reaction.Z2, 92);
  // A file with no dsigma_mb column at all also leaves the uncertainty NaN.
  EXPECT_TRUE(std::isnan(named.points[0].dsigma));
  // The caller's reaction stands for a file that names none, and over one that does.
  for (const std::string& text : {points, "# reaction: 48Ca_238U\n" + points}) {
    const capture::Measurement given =
        capture::parse_measurement(text, "custom", capture::Reaction{50, 22, 249, 98});
    EXPECT_EQ(given.reaction.A1, 50);
    EXPECT_EQ(given.reaction.Z2, 98);
  }
}

TEST(MeasurementFile, AMalformedFileNamesItsLineAndColumn) {
  const std::string header = "# reaction: 16O_208Pb (A1 Z1 A2 Z2 = 16 8 208 82)\n"
                             "Ecm_MeV,sigma_mb,dsigma_mb\n";
  // Each case pairs an input with a fragment the message must contain; the common prefix is
  // checked separately, so only the fragment is matched here.
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {header + "70,1,0.1\n71,abc,0.1\n", "line 4, column 2 (sigma_mb): 'abc' is not a finite number"},
      {header + "70,1,0.1\n71,,0.1\n", "line 4, column 2 (sigma_mb): no value"},
      {header + "7O,1,0.1\n", "line 3, column 1 (Ecm_MeV): '7O' is not a finite number"},
      {header + "70,1,inf\n", "line 3, column 3 (dsigma_mb): 'inf' is not a finite number"},
      {header + "70,-1,0.1\n", "line 3, column 2 (sigma_mb): '-1' is negative"},
      {header + "70,1\n", "line 3, 2 fields where the header has 3"},
      {header, "no measured point"},
      {"# reaction: 16O_208Pb (A1 Z1 A2 Z2 = 16 8 208 82)\nEcm_MeV,dsigma_mb\n70,1\n",
       "line 2, the header has no column sigma_mb"},
      {"Ecm_MeV,sigma_mb\n70,1\n", "the file names no reaction"},
      {"# reaction: 16O_Xx (A1 Z1 A2 Z2 = 16 8 208)\n", "line 1, '16O_Xx (A1 Z1 A2 Z2 = 16 8 208)' names no reaction"},
      // A row longer than the header is refused as a shorter one is.
      {header + "70,1,0.1,0.2\n", "line 3, 4 fields where the header has 3"},
      {header + "# reaction: 48Ca_248Cm\n70,1,0.1\n",
       "line 3, a second \"# reaction:\" line; the first is line 1"},
      // What the file lacks is missing behind its last line, at line 1 of an empty file.
      {"", "line 1, the file names no reaction"},
      // A field is quoted by its first 40 bytes, escaped: a megabyte, an escape sequence
      // and a NUL byte give one short line.
      {header + "70," + std::string(1 << 20, '9') + "x,0.1\n",
       "line 3, column 2 (sigma_mb): '" + std::string(40, '9') + "'... is not a finite number"},
      {header + "70,\x1b[31mred\x1b[0m,0.1\n",
       "line 3, column 2 (sigma_mb): '\\x1b[31mred\\x1b[0m' is not a finite number"},
      {header + "70," + std::string("1\0002", 3) + ",0.1\n",
       "line 3, column 2 (sigma_mb): '1\\x002' is not a finite number"},
  };
  for (const auto& [text, problem] : cases) {
    try {
      capture::parse_measurement(text, "/data/bad.csv");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const capture::Error& error) {
      // Number 64 is the input conversion error, thrown for every kind of content fault.
      EXPECT_EQ(error.number(), 64);
      const std::string message = error.what();
      EXPECT_TRUE(message.starts_with("capture: severe (64): input conversion error, file /data/bad.csv, "))
          << message;
      EXPECT_NE(message.find(problem), std::string::npos) << message;
      // The 200-byte bound must hold even for the megabyte field, so the quoted field has to be
      // cut to 40 bytes with its control bytes escaped.
      EXPECT_LT(message.size(), 200u);
    }
  }
}

// Some editors put a byte-order mark before the first line: it is no part of the header.
TEST(MeasurementFile, SkipsAByteOrderMark) {
  // The three leading bytes are the UTF-8 byte-order mark; unless it is skipped, the first header
  // name would not equal Ecm_MeV.
  const capture::Measurement measurement = capture::parse_measurement(
      "\xef\xbb\xbf" "Ecm_MeV,sigma_mb\n90,1.5\n", "/data/58Ni_64Ni.csv",
      capture::Reaction{58, 28, 64, 28});
  ASSERT_EQ(measurement.points.size(), 1u);
  EXPECT_EQ(measurement.points[0].E, 90);
}

TEST(MeasurementFile, ReadsAFileByItsPathAndFailsOnAMissingOne) {
  test_support::TemporaryDirectory directory;
  test_support::write_file(directory / "58Ni_64Ni.csv", "Ecm_MeV,sigma_mb\n90,1.5\n");
  const capture::Measurement measurement = capture::read_measurement(
      (directory / "58Ni_64Ni.csv").string(), capture::Reaction{58, 28, 64, 28});
  EXPECT_EQ(measurement.name, "58Ni_64Ni");
  ASSERT_EQ(measurement.points.size(), 1u);
  EXPECT_EQ(measurement.points[0].sigma, 1.5);
  try {
    capture::read_measurement((directory / "missing.csv").string());
    ADD_FAILURE() << "a missing file was read";
  } catch (const capture::Error& error) {
    // A file that cannot be read fails with number 30, not the 64 of malformed content, and the
    // message still names the path.
    EXPECT_EQ(error.number(), 30);
    EXPECT_NE(std::string(error.what()).find("missing.csv"), std::string::npos);
  }
}

}  // namespace
