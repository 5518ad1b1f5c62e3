// The calibrated band: reading a calibration, its edges between and beyond the nodes,
// the band around a cross section and its warnings, the levels an option takes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "capture/band.h"
#include "capture/system_class.h"

namespace {

// Two nodes of one group at each level: lo runs -1 to -2, hi 1 to 3 between x = 0 and 2.
std::string quantiles(const std::string& group = "g", const std::string& second_x = "2") {
  // After group, x, points and half_width comes a lo/hi pair per level. Each level is -1,1 at x =
  // 0 and -2,3 at second_x.
  std::string header = "group,x,points,half_width";
  std::string first = group + ",0,80,0.5", second = group + "," + second_x + ",80,0.5";
  for (const char* percent : {"50", "68", "80", "90", "95"}) {
    header += std::string(",lo_") + percent + ",hi_" + percent;
    first += ",-1,1";
    second += ",-2,3";
  }
  return header + "\n" + first + "\n" + second + "\n";
}
// light as the group gives it; medium's band twice as wide at the level 0.95 alone.
const std::string class_header =
    "class,group,systems,points,scale_50,scale_68,scale_80,scale_90,scale_95\n";
// medium has 20 points and scale 2 at level 95 only. heavy and superheavy-forming have 0 points.
const std::string classes = class_header +
                            "light,g,3,500,1,1,1,1,1\nmedium,g,1,20,1,1,1,1,2\n"
                            "heavy,g,1,0,1,1,1,1,1\nsuperheavy-forming,g,1,0,1,1,1,1,1\n";

capture::Calibration calibration_of(const std::string& rows, const std::string& class_rows) {
  return capture::Calibration(rows, class_rows, "q.csv", "c.csv");
}

// At x = 1, halfway between the nodes, lo is (-1 + -2)/2 = -1.5 and hi is (1 + 3)/2 = 2. Below 0
// or above 2 the end node's edges hold and outside is set.
TEST(Calibration, EdgesAreLinearBetweenNodesAndTheEndNodesBeyondThem) {
  const capture::Calibration calibration = calibration_of(quantiles(), classes);
  struct Case {
    double x, lo, hi;
    bool outside;
  };
  for (const Case& c : {Case{0, -1, 1, false}, Case{1, -1.5, 2, false}, Case{2, -2, 3, false},
                        Case{-5, -1, 1, true}, Case{7, -2, 3, true}}) {
    const capture::BandEdges edges = calibration.edges("light", c.x, 0.68);
    EXPECT_EQ(edges.lo, c.lo) << c.x;
    EXPECT_EQ(edges.hi, c.hi) << c.x;
    EXPECT_EQ(edges.outside, c.outside) << c.x;
  }
  // A NaN x gives NaN edges rather than a refusal.
  const capture::BandEdges nan = calibration.edges("light", std::nan(""), 0.95);
  EXPECT_TRUE(std::isnan(nan.lo) && std::isnan(nan.hi));
  // An unknown class and an uncalibrated level such as 0.7 both throw invalid_argument.
  EXPECT_THROW(calibration.edges("other", 0, 0.68), std::invalid_argument);
  EXPECT_THROW(calibration.edges("light", 0, 0.7), std::invalid_argument);
  EXPECT_EQ(calibration.class_points("medium"), 20);
  // Scaled about the middle, and never inside a lower level's edges.
  const capture::BandEdges scaled = calibration.edges("medium", 1, 0.95);
  EXPECT_EQ(scaled.lo, 0.25 - 2 * 1.75);
  EXPECT_EQ(scaled.hi, 0.25 + 2 * 1.75);
  // An unknown class gives 0 points here rather than throwing.
  EXPECT_EQ(calibration.class_points("other"), 0);
}

// Each refusal names the text and the line, as the build shows it for data/.
TEST(Calibration, RefusesATableItCannotReadAtItsLine) {
  std::string missing_level = quantiles();
  missing_level.replace(missing_level.find("hi_95"), 5, "hi_99");
  const std::string header_alone = quantiles().substr(0, quantiles().find('\n') + 1);
  std::string crossed = quantiles();
  // rfind finds the last "-2,3", the 95 pair of the second node. "4,3" puts lo_95 above hi_95
  // there.
  crossed.replace(crossed.rfind("-2,3"), 4, "4,3");
  struct Case {
    std::string rows, class_rows, where;
  };
  for (const Case& c : std::vector<Case>{
           {missing_level, classes, "q.csv:1: no column hi_95"},
           {quantiles("g", "x"), classes, "q.csv:3: x \"x\" is not a number"},
           {quantiles("g", "nan"), classes, "q.csv:3: x \"nan\" is not finite"},
           {quantiles("g", "inf"), classes, "q.csv:3: x \"inf\" is not finite"},
           {quantiles("g", "0"), classes, "q.csv:3: the nodes of group g do not increase"},
           {crossed, classes, "q.csv:3: lo_95 lies above hi_95"},
           {quantiles() + "g,3\n", classes, "q.csv:4: a row of 2 fields"},
           {quantiles().substr(0, quantiles().size() - 5), classes,
            "q.csv:3: the last line has no"},
           {header_alone, classes, "q.csv:2: no nodes"},
           {"", classes, "q.csv:1: no header"},
           {quantiles(), class_header + "light,other,1,1,1,1,1,1,1\n",
            "c.csv:2: class light is of"},
           {quantiles(), class_header + "light,g,1,1,1,0.5,1,1,1\n",
            "c.csv:2: class light has a scale"},
           {quantiles(), class_header + "light,g,1,1,1,nan,1,1,1\n", "c.csv:2: scale_68 \"nan\""},
           {quantiles(), class_header + "light,g,1,-1,1,1,1,1,1\n",
            "c.csv:2: class light has points"},
           {quantiles(), class_header + "light,g,1,1.5,1,1,1,1,1\n", "c.csv:2: points \"1.5\""},
           {quantiles(), classes + "light,g,1,1,1,1,1,1,1\n", "c.csv:6: class light stands twice"},
           {quantiles(), class_header + "light,g,1,1,1,1,1,1,1\n",
            "c.csv:3: the file ends without"},
           {quantiles(), class_header, "c.csv:2: the file ends without a row of class"},
           {quantiles(), "class,group,systems,points\nlight,g,1,1\n",
            "c.csv:1: no column scale_50"}}) {
    try {
      calibration_of(c.rows, c.class_rows);
      ADD_FAILURE() << "accepted: " << c.where;
    } catch (const std::invalid_argument& refused) {
      // rfind(where, 0) is 0 only when the message starts with where, so each case gives just a
      // prefix.
      EXPECT_EQ(std::string(refused.what()).rfind(c.where, 0), 0u) << refused.what();
    }
  }
}

TEST(Band, SurroundsSigmaWidensWithTheInputsAndWarnsWhereItIsWeak) {
  const capture::Calibration calibration = calibration_of(quantiles(), classes);
  const capture::Reaction light{16, 8, 40, 20}, medium{16, 8, 208, 82};
  const std::vector<double> Ecm{100, 101, 110}, sigma{10, 20, 30};
  // Bm = 100, W1 = 1: x = 0, 1, 10.
  const capture::Band band = capture::band(light, Ecm, sigma, 100, 1, 0.68, {}, calibration);
  ASSERT_EQ(band.low.size(), 3u);
  EXPECT_EQ(band.low[0], 10 * std::pow(10.0, -1.0));
  EXPECT_EQ(band.high[0], 10 * std::pow(10.0, 1.0));
  EXPECT_EQ(band.low[1], 20 * std::pow(10.0, -2.0));
  EXPECT_EQ(band.high[1], 20 * std::pow(10.0, 1.5));
  ASSERT_EQ(band.warnings.size(), 1u);
  EXPECT_EQ(band.warnings[0].code, "band-outside-calibration");
  EXPECT_NE(band.warnings[0].message.find("16O+40Ca: the band at 1 of 3 energies"),
            std::string::npos);

  // The band widens only where extra is nonzero; the first energy, with extra 0, keeps its low
  // edge.
  const std::vector<double> extra{0, 1, 0};
  const capture::Band wide = capture::band(light, Ecm, sigma, 100, 1, 0.68, extra, calibration);
  EXPECT_EQ(wide.low[0], band.low[0]);
  EXPECT_LT(wide.low[1], band.low[1]);
  EXPECT_GT(wide.high[1], band.high[1]);

  // medium's 20 calibration points bring the few-points warning. With no energies there is no
  // warning. sigma shorter than Ecm throws.
  const capture::Band few = capture::band(medium, {Ecm.data(), 1}, {sigma.data(), 1}, 100, 1,
                                          0.68, {}, calibration);
  ASSERT_EQ(few.warnings.size(), 1u);
  EXPECT_EQ(few.warnings[0].code, "band-few-calibration-points");
  EXPECT_TRUE(capture::band(medium, {}, {}, 100, 1, 0.68, {}, calibration).warnings.empty());
  EXPECT_THROW(capture::band(light, Ecm, {sigma.data(), 2}, 100, 1, 0.68, {}, calibration),
               std::invalid_argument);
}

// For every class and level, the shipped edges at x = 0 must be ordered and inside the nodes.
TEST(Band, TheShippedCalibrationCalibratesEveryClassOfSystem) {
  const capture::Calibration& shipped = capture::Calibration::shipped();
  for (const capture::SystemClass& entry : capture::system_classes) {
    for (const double level : capture::band_levels) {
      const capture::BandEdges edges = shipped.edges(entry.name, 0, level);
      EXPECT_LT(edges.lo, edges.hi) << entry.name << level;
      EXPECT_FALSE(edges.outside) << entry.name;
    }
  }
}

// Only decimal text equal to a calibrated level is accepted, so "0.680" passes while a trailing
// space, a percent or 0.7 fail.
TEST(Band, LevelsAreTheCalibratedOnesWrittenAsDecimals) {
  for (const char* text : {"0.5", "0.68", "0.680", "0.95"}) {
    EXPECT_TRUE(capture::parse_band_level(text)) << text;
  }
  for (const char* text : {"", "0.7", "68", "68%", "0.68 ", "1", "nan"}) {
    EXPECT_FALSE(capture::parse_band_level(text)) << text;
  }
  EXPECT_EQ(capture::band_levels_text(), "0.5, 0.68, 0.8, 0.9 and 0.95");
}

// 81.6 is taken as 82, and 6.5 with 76 still falls under light.
TEST(SystemClass, TheFirstRuleThatHoldsOnRoundedChargesNamesTheClass) {
  struct Case {
    double z1, z2;
    const char* name;
  };
  for (const Case& c : {Case{8, 20, "light"}, Case{8, 82, "medium"}, Case{20, 82, "heavy"},
                        Case{20, 97, "superheavy-forming"}, Case{22, 81.6, "superheavy-forming"},
                        Case{6.5, 76, "light"}}) {
    EXPECT_EQ(capture::system_class(c.z1, c.z2), c.name) << c.z1 << " " << c.z2;
  }
}

}  // namespace
