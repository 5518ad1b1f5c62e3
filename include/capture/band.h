#pragma once
// The calibrated band around a capture cross section: the interval that held the measured
// cross sections of systems the calibration had not seen as often as its level says
// (docs/uncertainty.md). The calibration, written by `make calibrate` from the shipped
// measured sets, gives at nodes of x = (E - Bm)/W1, per group of classes of system
// (system_class.h), the edges lo, hi of r = log10(sigma_computed / sigma_measured) for
// each level, and per class of system the factor on their half-widths that its own
// points ask for; a measured cross section then lies in [sigma 10^-hi, sigma 10^-lo].

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "capture/reaction.h"
#include "capture/warning.h"

namespace capture {

// The central levels the calibration holds.
inline constexpr std::array<double, 5> band_levels = {0.5, 0.68, 0.8, 0.9, 0.95};

// The level a text names, one of band_levels written as a decimal number ("0.68"), or
// nothing.
std::optional<double> parse_band_level(std::string_view text);

// "0.5, 0.68, 0.8, 0.9 and 0.95", for messages that say what a level may be.
std::string band_levels_text();

// A class of system with fewer calibration points of its own than this is calibrated
// mostly on the other classes of its group: its band is flagged.
inline constexpr int few_class_points = 100;

// The suffixes of the columns of a band's edges, beside the column of its cross section:
// "sigma_mb@E*=35_low", "sigma_mb@E*=35_high".
inline constexpr std::string_view band_low_suffix = "_low";
inline constexpr std::string_view band_high_suffix = "_high";

// The edges of r at one x for one level, and whether x lies beyond the calibrated range
// of the group, where the edges are those of the range's end node.
struct BandEdges {
  double lo;
  double hi;
  bool outside;
};

// The columns of the calibration's two files that it is read by, named here once: `make
// calibrate` writes them by these names, which Python takes from the library. A level's
// columns are named by its percent, "lo_68". The files may hold more columns (make
// calibrate writes each node's points and half-width, each class's systems).
struct CalibrationColumns {
  // A node's group in calibration.csv, and a class's group in calibration_classes.csv.
  std::string group;
  // calibration.csv: a node's x and the edges of r at each level, by band_levels.
  std::string x;
  std::array<std::string, band_levels.size()> lo, hi;
  // calibration_classes.csv: the class, its own points and its scale at each level.
  std::string system_class;
  std::string points;
  std::array<std::string, band_levels.size()> scale;
};
const CalibrationColumns& calibration_columns();

class Calibration {
 public:
  // From the texts of calibration.csv (the columns group, x, lo and hi of each level, at
  // least one row, rows of a group in increasing x, lo not above hi) and
  // calibration_classes.csv (the columns class, group, points and scale of each level, at
  // least 1; a row for every class of system_classes, once, of a group with nodes), each
  // line ended and every number finite. A text that is not such a table fails with
  // std::invalid_argument, whose what() names the line and the text as
  // "line LINE of NAME: what is wrong", NAME being `quantiles_name` or `classes_name`.
  Calibration(std::string_view quantiles_csv, std::string_view classes_csv,
              std::string_view quantiles_name, std::string_view classes_name);
  // The calibration the library carries: data/calibration.csv and
  // data/calibration_classes.csv as they were when it was built, which the build read as
  // above first and refused to carry unless they were such tables.
  static const Calibration& shipped();

  // The edges at `x` for a system of class `system_class` (system_class.h): linear in x
  // between the nodes, the end node's beyond them, each level's half-widths about its
  // middle times the class's scale, and a level's edges never inside a lower level's;
  // NaN at a NaN x. `level` is one of band_levels; a class the calibration does not know
  // fails with std::invalid_argument.
  BandEdges edges(std::string_view system_class, double x, double level) const;
  // The calibration points a class gave of its own; 0 for a class it does not know.
  int class_points(std::string_view system_class) const;

 private:
  struct Group {
    std::vector<double> x;
    std::array<std::vector<double>, band_levels.size()> lo, hi;  // by band_levels
  };
  std::map<std::string, Group, std::less<>> groups_;
  struct Class {
    std::string group;
    std::array<double, band_levels.size()> scale;  // by band_levels
  };
  std::map<std::string, Class, std::less<>> classes_;
  std::map<std::string, int, std::less<>> class_points_;
};

// A band on a list of energies: its low and high edges (mb) and its warnings.
struct Band {
  std::vector<double> low;
  std::vector<double> high;
  std::vector<Warning> warnings;
};

// The band of `level` (one of band_levels) of `reaction` around `sigma` (mb) at the c.m.
// energies `Ecm`, for a result of mean barrier `Bm` and distribution width `W1`.
// `extra`, when given, holds per energy a half-width in decades that widens each edge in
// quadrature about the band's middle (the inputs' errors, as Python propagates them).
// Warns BandOutsideCalibration when energies lie beyond the calibrated range and
// BandFewCalibrationPoints for a class with fewer than few_class_points points.
Band band(const Reaction& reaction, std::span<const double> Ecm, std::span<const double> sigma,
          double Bm, double W1, double level, std::span<const double> extra = {},
          const Calibration& calibration = Calibration::shipped());

}  // namespace capture
