#pragma once
// A computed excitation function held against a measured one (docs/validation.md).

#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "capture/measurement.h"
#include "capture/result.h"

namespace capture {

// Why a measured point takes part in the comparison or not.
enum class PointUse {
  Used,
  OutsideGrid,  // its energy lies outside the computed energies (a curve given as arrays)
  NotPositive,  // the computed cross section (or a neighbouring one on a curve given as
                // arrays), or the measured one, is not above 0
  ShallowPocket,  // the capture pocket is too shallow: no cross section at any energy
};

// A measured point and the computed cross section at its energy.
struct ComparedPoint {
  MeasuredPoint measured;
  double sigma = 0.0;  // mb, computed at measured.E; NaN unless used
  double r = 0.0;      // log10(sigma / measured.sigma); NaN unless used
  PointUse use = PointUse::Used;
};

// The mean of r and its root mean square sqrt(mean r^2) over `count` points; NaN when
// there are none.
struct RStatistics {
  double mean = 0.0;
  double rms = 0.0;
  int count = 0;
};

struct Comparison {
  double Bm = 0.0;                     // MeV, the mean barrier that splits below and above
  std::vector<ComparedPoint> points;   // in the order of the measurement
  RStatistics below;                   // points with E < Bm
  RStatistics above;                   // points with E >= Bm
  // MeV: the shift of the computed curve, up in energy when positive, that best meets
  // the points near the barrier; none when no shift keeps them on the usable curve.
  std::optional<double> shift;
  double chi2 = 0.0;                   // chi^2 per point over the points with an uncertainty
  int chi2_count = 0;                  // those points; chi2 is NaN without any
  int used = 0;                        // points used
  int left_out = 0;                    // points left out
};

// A statistic of a Comparison as it is reported: `capture --compare`'s line, Python's
// Comparison and `make validate`'s columns all go through `comparison_statistics`.
struct ComparisonStatistic {
  enum class Kind {
    Count,         // a whole number
    Value,         // a real number, NaN when there is none
    OptionalValue  // a real number that may not exist (NaN here, None in Python)
  };
  std::string_view name;    // the key of --compare's line, Python's attribute
  Kind kind;
  const char* line_format;  // printf format of --compare's line; counts are printed whole
  double (*value)(const Comparison&);
  std::string_view doc;
};

// In the order of --compare's line.
inline constexpr ComparisonStatistic comparison_statistics[] = {
    {"Bm", ComparisonStatistic::Kind::Value, "%.3f", [](const Comparison& c) { return c.Bm; },
     "MeV, the mean barrier that splits below and above"},
    {"points", ComparisonStatistic::Kind::Count, "",
     [](const Comparison& c) { return static_cast<double>(c.points.size()); },
     "measured points"},
    {"used", ComparisonStatistic::Kind::Count, "",
     [](const Comparison& c) { return static_cast<double>(c.used); }, "points used"},
    {"left_out", ComparisonStatistic::Kind::Count, "",
     [](const Comparison& c) { return static_cast<double>(c.left_out); },
     "points left out, each for the reason its use names"},
    {"below_count", ComparisonStatistic::Kind::Count, "",
     [](const Comparison& c) { return static_cast<double>(c.below.count); },
     "points used with E < Bm"},
    {"below_mean", ComparisonStatistic::Kind::Value, "%.4f",
     [](const Comparison& c) { return c.below.mean; }, "mean of r over them"},
    {"below_rms", ComparisonStatistic::Kind::Value, "%.4f",
     [](const Comparison& c) { return c.below.rms; }, "root mean square of r over them"},
    {"above_count", ComparisonStatistic::Kind::Count, "",
     [](const Comparison& c) { return static_cast<double>(c.above.count); },
     "points used with E >= Bm"},
    {"above_mean", ComparisonStatistic::Kind::Value, "%.4f",
     [](const Comparison& c) { return c.above.mean; }, "mean of r over them"},
    {"above_rms", ComparisonStatistic::Kind::Value, "%.4f",
     [](const Comparison& c) { return c.above.rms; }, "root mean square of r over them"},
    {"shift", ComparisonStatistic::Kind::OptionalValue, "%.2f",
     [](const Comparison& c) { return c.shift.value_or(std::numeric_limits<double>::quiet_NaN()); },
     "MeV, the shift of the computed curve that best meets the points near the barrier"},
    {"chi2", ComparisonStatistic::Kind::Value, "%.4g", [](const Comparison& c) { return c.chi2; },
     "chi^2 per point over the points with an uncertainty"},
    {"chi2_count", ComparisonStatistic::Kind::Count, "",
     [](const Comparison& c) { return static_cast<double>(c.chi2_count); },
     "the points with an uncertainty"},
};

// Compares the excitation function sigma(E) (mb; E in MeV, increasing) with `measurement`,
// splitting the points at `Bm`. The computed cross section at a measured energy is the
// linear interpolation of log10 sigma between the two neighbouring energies.
Comparison compare(std::span<const double> E, std::span<const double> sigma, double Bm,
                   const Measurement& measurement);

// The same for a computed Result, split at its Bm, with the cross section computed
// exactly at each measured energy (energies.h): no point is left out for lying beyond
// the result's energies. The shift is searched on the result's curve continued in its
// 0.5 MeV steps over the energy of each point it is searched over and 15 MeV beyond on
// either side, above 0 MeV, and at most max_energy_count steps beyond the result's
// energies (a point farther lies off the curve: with it among them there is no shift);
// time and memory grow with the number of points, never with their energies. A point is
// left out only when the computed or the measured cross section is not above 0, or, for
// a shallow-pocket result, which has no cross section, every point.
Comparison compare(const Result& result, const Measurement& measurement);

// The energies, in increasing order, of the curve compare(result, measurement) searches
// its shift on: the result's energies and their continuation. Another model's curve
// computed on these and the measured energies, and given to compare(E, sigma, Bm,
// measurement), has its shift searched over the same reach as the result's. None for a
// result that stopped at its shallow pocket.
std::vector<double> shift_search_energies(const Result& result, const Measurement& measurement);

}  // namespace capture
