#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "capture/error.h"
#include "capture/exfor.h"

namespace {

// An entry in the X4 layout: keyword in columns 1-10, pointer in 11, fields of 11 columns.
// Subentry 001 carries the reference and a COMMON systematic error that every subentry
// takes; `subentries` are the texts of subentries 002, 003, ... from their BIB on.
std::string entry(const std::vector<std::string>& subentries) {
  std::string text =
      "ENTRY            X0001   20200101\n"
      "SUBENT        X0001001   20200101\n"
      "BIB                  2          3\n"
      "AUTHOR     (A.Author, B.Other)\n"
      "REFERENCE  (J,PR/C,68,044605,2003)\n"
      "ENDBIB               3\n"
      "COMMON               1          3\n"
      "ERR-SYS\n"
      "PER-CENT\n"
      "        10.\n"
      "ENDCOMMON            3\n"
      "ENDSUBENT            9\n";
  for (std::size_t k = 0; k < subentries.size(); ++k) {
    const std::string number = std::to_string(k + 2);
    text += "SUBENT        X0001" + std::string(3 - number.size(), '0') + number + "   20200101\n" +
            subentries[k] + "ENDSUBENT           20\n";
  }
  return text + "ENDENTRY             2\n";
}

std::string entry(const std::string& subentry) {
  return entry(std::vector{subentry});
}

std::string data_block(const std::string& headings, const std::string& units,
                       const std::vector<std::string>& rows, int fields) {
  std::string text = "DATA       " + std::string(10 - std::to_string(fields).size(), ' ') +
                     std::to_string(fields) + "          " + std::to_string(rows.size()) + "\n" +
                     headings + "\n" + units + "\n";
  for (const std::string& row : rows) text += row + "\n";
  return text + "ENDDATA              5\n";
}

TEST(ExforReader, ConvertsEnergiesUnitsAndUncertainties) {
  // Laboratory energies in MEV, cross sections in B with PER-CENT statistical errors,
  // and the entry's 10 % systematic error in quadrature; a blank and a zero cross
  // section are left out, points are sorted by energy.
  const std::string text = entry(
      "BIB                  1          1\n"
      "REACTION   (82-PB-208(8-O-16,FUS),,SIG)\n"
      "ENDBIB               1\n"
      "NOCOMMON             0          0\n" +
      data_block("EN         DATA       ERR-S", "MEV        B          PER-CENT",
                 {"       90.        0.5        20.", "       80.        0.1          ",
                  "       85.                   5.", "       95.         0.        5.",
                  "      100.      1.E+0        5."},
                 3));
  const std::vector<capture::ExforSubentry> subentries = capture::parse_exfor(text, "x.x4").usable;
  ASSERT_EQ(subentries.size(), 1u);
  const capture::ExforSubentry& s = subentries[0];
  EXPECT_EQ(s.subentry, "X0001002");
  EXPECT_EQ(s.process, "FUS");
  EXPECT_EQ(s.reference, "J,PR/C,68,044605,2003");
  EXPECT_EQ(s.authors, "A.Author et al.");
  const capture::Measurement& m = s.measurement;
  EXPECT_EQ(m.name, "16O_208Pb__X0001002");
  EXPECT_EQ(m.references,
            std::vector<std::string>{"J,PR/C,68,044605,2003 ; A.Author et al. (2003)"});
  EXPECT_EQ(m.reaction.A1, 16);
  EXPECT_EQ(m.reaction.Z2, 82);
  ASSERT_EQ(m.points.size(), 3u);
  const double cm = 208.0 / (16.0 + 208.0);
  const double E[] = {80.0 * cm, 90.0 * cm, 100.0 * cm};
  const double sigma[] = {100.0, 500.0, 1000.0};
  // Without a statistical error the 80 MeV point keeps the systematic one alone.
  const double dsigma[] = {10.0, std::sqrt(std::pow(100.0, 2) + std::pow(50.0, 2)),
                           std::sqrt(std::pow(50.0, 2) + std::pow(100.0, 2))};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(m.points[k].E, E[k]) << k;
    EXPECT_DOUBLE_EQ(m.points[k].sigma, sigma[k]) << k;
    EXPECT_NEAR(m.points[k].dsigma, dsigma[k], 1e-9 * dsigma[k]) << k;
  }
}

TEST(ExforReader, TakesTotalErrorsCentreOfMassEnergiesAndThePointersReaction) {
  // Pointer 2 is the fusion cross section; ERR-T per point stands for every component.
  const std::string text = entry(
      "BIB                  2          2\n"
      "REACTION  1(82-PB-208(8-O-16,NON),,SIG)\n"
      "          2(82-PB-208(8-O-16,FUS),,SIG,,,DERIV)\n"
      "ENDBIB               2\n"
      "NOCOMMON             0          0\n" +
      data_block("EN-CM      DATA      1DATA      2ERR-T     2",
                 "MEV        MB         MB         MB",
                 {"       70.       900.        20.         2.",
                  "       75.       950.        200        30",
                  "       80.     1000.       500.      50.0"},
                 4));
  const auto subentries = capture::parse_exfor(text, "x.x4").usable;
  ASSERT_EQ(subentries.size(), 1u);
  EXPECT_EQ(subentries[0].pointer, 2);
  EXPECT_EQ(subentries[0].code, "82-PB-208(8-O-16,FUS),,SIG,,,DERIV");
  const auto& points = subentries[0].measurement.points;
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].E, 70.0);
  EXPECT_EQ(points[1].sigma, 200.0);
  EXPECT_EQ(points[2].dsigma, 50.0);
  EXPECT_EQ(subentries[0].measurement.energy, "c.m. as given");
}

TEST(ExforReader, PassesOverSubentriesItDoesNotTake) {
  // Not the reader's: a ratio, a product, a light projectile, relative units, too few
  // points, fission on a light target.
  for (const std::string reaction :
       {"((82-PB-208(8-O-16,FUS),,SIG)/(82-PB-208(8-O-16,EL),,SIG))",
        "(82-PB-208(8-O-16,4N)90-TH-220,,SIG)", "(82-PB-208(2-HE-4,FUS),,SIG)",
        "(82-PB-208(8-O-16,FUS),,SIG,,,CALC)", "(28-NI-58(8-O-16,F),,SIG)",
        "(82-PB-0(8-O-16,FUS),,SIG)"}) {
    const std::string text = entry(
        "BIB                  1          1\nREACTION   " + reaction + "\nENDBIB               1\n" +
        data_block("EN         DATA", "MEV        MB",
                   {"        80.         1.", "        90.         2.", "       100.         3."},
                   2));
    const capture::ExforEntry read = capture::parse_exfor(text, "x.x4");
    EXPECT_TRUE(read.usable.empty()) << reaction;
    // Data of another kind is passed over without a word.
    EXPECT_TRUE(read.warnings.empty()) << reaction;
  }
  const std::string relative = entry(
      "BIB                  1          1\nREACTION   (82-PB-208(8-O-16,FUS),,SIG)\nENDBIB          "
      "     1\n" +
      data_block("EN         DATA", "MEV        ARB-UNITS",
                 {"        80.         1.", "        90.         2.", "       100.         3."},
                 2));
  EXPECT_TRUE(capture::parse_exfor(relative, "x.x4").usable.empty());
}

const std::string fusion_reaction =
    "BIB                  1          1\nREACTION   (82-PB-208(8-O-16,FUS),,SIG)\nENDBIB          "
    "     1\n";

// A usable subentry of three points.
const std::string usable_subentry =
    fusion_reaction +
    data_block("EN         DATA", "MEV        MB",
               {"        80.         1.", "        90.         2.", "       100.         3."}, 2);

// A subentry of the data the reader takes that holds what it cannot interpret or does not
// trust is left out with its warning, saying where and what; the next one is read.
TEST(ExforReader, LeavesOutASubentryItCannotReadSayingWhereAndReadsTheOthers) {
  struct Case {
    std::string text;  // subentry X0001002 from its BIB on
    std::string message;
  };
  const Case cases[] = {
      {fusion_reaction +
           data_block(
               "EN         DATA", "MEV        MB",
               {"        80.         1.", "        90.        2.O", "       100.         3."}, 2),
       "line 21: '2.O' is not a number (DATA)"},
      {fusion_reaction +
           data_block("EN         DATA       SIGMA", "MEV        MB         MB",
                      {"        80.         1.         1.", "        90.         2.         1.",
                       "       100.         3.         1."},
                      3),
       "line 17: heading 'SIGMA' in 'MB' is not in the dictionary"},
      {fusion_reaction +
           data_block(
               "EN         DATA", "MEV        MILLIBARN",
               {"        80.         1.", "        90.         2.", "       100.         3."}, 2),
       "line 17: unit 'MILLIBARN' of DATA is not in the dictionary"},
      {fusion_reaction +
           data_block(
               "EN-MIN     DATA", "MEV        MB",
               {"        80.         1.", "        90.         2.", "       100.         3."}, 2),
       "line 17: the incident energy is given only as EN-MIN"},
      {fusion_reaction +
           data_block("EN         DATA       ERR-S", "MEV        MB         NO-DIM",
                      {"        80.         1.         1.", "        90.         2.         1.",
                       "       100.         3.         1."},
                      3),
       "line 17: the uncertainty ERR-S in 'NO-DIM' is neither a cross section nor PER-CENT"},
      {fusion_reaction +
           "DATA                 2          3\nEN         DATA\nMEV        MB\n 80. 1.\n",
       "line 17: DATA without ENDDATA"},
      {fusion_reaction + "DATA                 2          4\nEN         DATA\nMEV        MB\n" +
           " 80. 1.\n 90. 2.\n100. 3.\nENDDATA\n",
       "line 17: DATA declares 4 rows and holds 3"},
      {"BIB                  1          1\nREACTION   (82-PB-208(8-O-16,FUS),,SIG)\n",
       "line 14: BIB without ENDBIB"},
      // A negative uncertainty is refused, as the CSV reader refuses one.
      {fusion_reaction +
           data_block("EN         DATA       ERR-T", "MEV        MB         MB",
                      {"        80.         1.        0.1", "        90.         2.       -0.2",
                       "       100.         3.        0.3"},
                      3),
       "line 21: '-0.2' is a negative uncertainty (ERR-T)"},
      {fusion_reaction +
           "COMMON               2          3\nERR-S      ERR-T\nPER-CENT   PER-CENT\n" +
           "        5.\nENDCOMMON            3\n" +
           data_block(
               "EN         DATA", "MEV        MB",
               {"        80.         1.", "        90.         2.", "       100.         3."}, 2),
       "line 20: COMMON declares 2 fields and gives values for 1"},
      // Three points at one energy are no excitation function.
      {fusion_reaction +
           "COMMON               1          3\nEN\nMEV\n        80.\nENDCOMMON            3\n" +
           data_block("DATA", "MB", {"         1.", "         2.", "         3."}, 1),
       "line 17: every point at the one energy EN of COMMON: the points differ in something the "
       "reader does not read"},
      {"BIB                  1          1\nREACTION   (82-PB-99999(8-O-16,FUS),,SIG)\nENDBIB     "
       "          1\n" +
           data_block(
               "EN         DATA", "MEV        MB",
               {"        80.         1.", "        90.         2.", "       100.         3."}, 2),
       "line 15: 82-PB-99999 is no nucleus of the nuclide grid (N = A - Z from 1 to 300)"},
      {fusion_reaction +
           data_block("EN         DATA       -DATA-ERR", "MEV        MB         MB",
                      {"        80.         1.         1.", "        90.         2.         1.",
                       "       100.         3.         1."},
                      3),
       "line 17: -DATA-ERR without +DATA-ERR"},
  };
  for (const Case& c : cases) {
    const capture::ExforEntry read = capture::parse_exfor(entry({c.text, usable_subentry}), "x.x4");
    ASSERT_EQ(read.usable.size(), 1u) << c.message;
    EXPECT_EQ(read.usable[0].subentry, "X0001003");
    ASSERT_EQ(read.warnings.size(), 1u) << c.message;
    EXPECT_EQ(read.warnings[0].code, "subentry-left-out");
    EXPECT_EQ(read.warnings[0].message, "file x.x4, entry X0001, subentry X0001002, " + c.message +
                                            "; the subentry is left out");
  }
}

// Which of two subentries of one number a comparison names cannot be told: both are left
// out. A fault in the first subentry, which every other takes its reference and COMMON
// from, leaves nothing to read.
TEST(ExforReader, RefusesSubentriesOfOneNumberAndAnEntryWhoseFirstSubentryIsMalformed) {
  std::string twice = entry({usable_subentry, usable_subentry, usable_subentry});
  twice.replace(twice.find("X0001003"), 8, "X0001002");
  const capture::ExforEntry read = capture::parse_exfor(twice, "x.x4");
  ASSERT_EQ(read.usable.size(), 1u);
  EXPECT_EQ(read.usable[0].subentry, "X0001004");
  ASSERT_EQ(read.warnings.size(), 2u);
  EXPECT_EQ(read.warnings[0].message,
            "file x.x4, entry X0001, subentry X0001002, line 13: the subentry at line 25 has the "
            "same number; the subentry is left out");
  EXPECT_EQ(read.warnings[1].message,
            "file x.x4, entry X0001, subentry X0001002, line 25: the subentry at line 13 has the "
            "same number; the subentry is left out");

  std::string first = entry(usable_subentry);
  first.replace(first.find("        10.\n"), 12, "\n");
  try {
    capture::parse_exfor(first, "x.x4");
    ADD_FAILURE() << "the entry was read";
  } catch (const capture::Error& error) {
    EXPECT_EQ(error.number(), 64);
    EXPECT_STREQ(error.what(),
                 "capture: severe (64): input conversion error, file x.x4, entry X0001, subentry "
                 "X0001001, line 10: COMMON declares 1 fields and gives values for 0");
  }
}

// An asymmetric uncertainty counts with the larger of its sides, a lower side given with
// its minus sign or without, and a side left blank gives way to the other.
TEST(ExforReader, TakesTheLargerSideOfAnAsymmetricUncertainty) {
  const std::string text =
      entry(fusion_reaction + data_block("EN         DATA       +DATA-ERR  -DATA-ERR",
                                         "MEV        MB         MB         MB",
                                         {"        80.        10.         2.         3.",
                                          "        90.        20.         4.        -1.",
                                          "       100.        30.         5.           "},
                                         4));
  const std::vector<capture::ExforSubentry> usable = capture::parse_exfor(text, "x.x4").usable;
  ASSERT_EQ(usable.size(), 1u);
  // In quadrature with the entry's systematic 10 %.
  const double larger[] = {3.0, 4.0, 5.0};
  for (std::size_t k = 0; k < 3; ++k) {
    const capture::MeasuredPoint& point = usable[0].measurement.points[k];
    EXPECT_DOUBLE_EQ(point.dsigma, std::hypot(larger[k], 0.1 * point.sigma)) << k;
  }
  EXPECT_NE(std::find(usable[0].conversions.begin(), usable[0].conversions.end(),
                      "uncertainty: quadrature sum of ERR-SYS (COMMON) in PER-CENT, "
                      "+DATA-ERR/-DATA-ERR (the larger)"),
            usable[0].conversions.end());
}

TEST(ExforReader, ReadsTheNumbersOfEveryFieldForm) {
  // Exponents with or without their letter and with blanks; MEV/A is per nucleon.
  const std::string text = entry(
      "BIB                  1          1\nREACTION   (79-AU-197(8-O-16,F),,SIG)\nENDBIB            "
      "   1\n" +
      data_block("EN         DATA", "MEV/A      MB",
                 {"        5.0     1.5+2", "        6.0    2.0E+02", "        7.0     3.0 -1",
                  "        8.0     4.D2"},
                 2));
  const auto points = capture::parse_exfor(text, "x.x4").usable.at(0).measurement.points;
  ASSERT_EQ(points.size(), 4u);
  EXPECT_DOUBLE_EQ(points[0].E, 5.0 * 16.0 * 197.0 / (16.0 + 197.0));
  EXPECT_EQ(points[0].sigma, 150.0);
  EXPECT_EQ(points[1].sigma, 200.0);
  EXPECT_EQ(points[2].sigma, 0.3);
  EXPECT_EQ(points[3].sigma, 400.0);
}

}  // namespace
