#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "capture/error.h"
#include "capture/exfor.h"

namespace {

// An entry in the X4 layout: keyword in columns 1-10, pointer in 11, fields of 11 columns.
// Subentry 001 carries the reference and a COMMON systematic error that every subentry
// takes; `subentry` is the text of subentry 002 from its BIB on.
std::string entry(const std::string& subentry) {
  return "ENTRY            X0001   20200101\n"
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
         "ENDSUBENT            9\n"
         "SUBENT        X0001002   20200101\n" +
         subentry + "ENDSUBENT           20\nENDENTRY             2\n";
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
  const std::vector<capture::ExforSubentry> subentries = capture::parse_exfor(text, "x.x4");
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
  const auto subentries = capture::parse_exfor(text, "x.x4");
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
    EXPECT_TRUE(capture::parse_exfor(text, "x.x4").empty()) << reaction;
  }
  const std::string relative = entry(
      "BIB                  1          1\nREACTION   (82-PB-208(8-O-16,FUS),,SIG)\nENDBIB          "
      "     1\n" +
      data_block("EN         DATA", "MEV        ARB-UNITS",
                 {"        80.         1.", "        90.         2.", "       100.         3."},
                 2));
  EXPECT_TRUE(capture::parse_exfor(relative, "x.x4").empty());
}

TEST(ExforReader, RefusesWhatItCannotInterpretSayingWhere) {
  const std::string reaction =
      "BIB                  1          1\nREACTION   (82-PB-208(8-O-16,FUS),,SIG)\nENDBIB          "
      "     1\n";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {data_block("EN         DATA", "MEV        MB",
                  {"        80.         1.", "        90.        2.O", "       100.         3."},
                  2),
       "line 21: '2.O' is not a number (DATA)"},
      {data_block("EN         DATA       +DATA-ERR", "MEV        MB         MB",
                  {"        80.         1.         1.", "        90.         2.         1.",
                   "       100.         3.         1."},
                  3),
       "line 17: heading '+DATA-ERR' in 'MB' is not in the dictionary"},
      {data_block("EN         DATA", "MEV        MILLIBARN",
                  {"        80.         1.", "        90.         2.", "       100.         3."},
                  2),
       "line 17: unit 'MILLIBARN' of DATA is not in the dictionary"},
      {data_block("EN-MIN     DATA", "MEV        MB",
                  {"        80.         1.", "        90.         2.", "       100.         3."},
                  2),
       "line 17: the incident energy is given only as EN-MIN"},
      {data_block("EN         DATA       ERR-S", "MEV        MB         NO-DIM",
                  {"        80.         1.         1.", "        90.         2.         1.",
                   "       100.         3.         1."},
                  3),
       "line 17: the uncertainty ERR-S in 'NO-DIM' is neither a cross section nor PER-CENT"},
      {"DATA                 2          3\nEN         DATA\nMEV        MB\n 80. 1.\n",
       "line 17: DATA without ENDDATA"},
  };
  for (const Case& c : cases) {
    try {
      capture::parse_exfor(entry(reaction + c.text), "x.x4");
      ADD_FAILURE() << c.message;
    } catch (const capture::Error& error) {
      EXPECT_EQ(error.number(), 64);
      EXPECT_NE(
          std::string(error.what()).find("file x.x4, entry X0001, subentry X0001002, " + c.message),
          std::string::npos)
          << error.what();
    }
  }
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
  const auto points = capture::parse_exfor(text, "x.x4").at(0).measurement.points;
  ASSERT_EQ(points.size(), 4u);
  EXPECT_DOUBLE_EQ(points[0].E, 5.0 * 16.0 * 197.0 / (16.0 + 197.0));
  EXPECT_EQ(points[0].sigma, 150.0);
  EXPECT_EQ(points[1].sigma, 200.0);
  EXPECT_EQ(points[2].sigma, 0.3);
  EXPECT_EQ(points[3].sigma, 400.0);
}

}  // namespace
