/*
 * Turns cross sections into an uncertainty band: at each energy the calibration gives log10 edges
 * for the reaction's class at x = (Ecm - Bm)/W1, which may be widened and then scale sigma.
 * Warnings count energies beyond the calibrated range and flag classes with few calibration
 * points.
 */
#include "capture/band.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "capture/notation.h"
#include "capture/system_class.h"

namespace capture {
namespace {

Warning band_warning(WarningCode code, std::string message) {
  return {std::string(code_of(code)), std::move(message)};
}

}  // namespace

Band band(const Reaction& reaction, std::span<const double> Ecm, std::span<const double> sigma,
          double Bm, double W1, double level, std::span<const double> extra,
          const Calibration& calibration) {
  // extra is either empty, meaning no widening, or one value per energy.
  if (sigma.size() != Ecm.size() || (!extra.empty() && extra.size() != Ecm.size())) {
    throw std::invalid_argument("a band takes as many cross sections and widenings as energies");
  }
  Band result;
  // No energies gives an empty band with no warnings.
  if (Ecm.empty()) return result;
  const std::string_view cls = system_class(reaction.Z1, reaction.Z2);
  std::size_t outside = 0;
  for (std::size_t i = 0; i < Ecm.size(); ++i) {
    BandEdges e = calibration.edges(cls, (Ecm[i] - Bm) / W1, level);
    if (!extra.empty()) {
      const double middle = (e.lo + e.hi) / 2;
      const double extra2 = extra[i] * extra[i];
      // The middle stays fixed and each half-width adds extra[i] in quadrature: a half-width of
      // 0.3 and an extra of 0.4 give 0.5.
      e.lo = middle - std::sqrt((middle - e.lo) * (middle - e.lo) + extra2);
      e.hi = middle + std::sqrt((e.hi - middle) * (e.hi - middle) + extra2);
    }
    // The upper log edge gives the lower cross section: hi = 1 yields sigma / 10.
    result.low.push_back(sigma[i] * std::pow(10.0, -e.hi));
    result.high.push_back(sigma[i] * std::pow(10.0, -e.lo));
    if (e.outside) ++outside;
  }
  const std::string name =
      nucleus_name(reaction.A1, reaction.Z1) + "+" + nucleus_name(reaction.A2, reaction.Z2);
  if (outside > 0) {
    result.warnings.push_back(band_warning(
        WarningCode::BandOutsideCalibration,
        name + ": the band at " + std::to_string(outside) + " of " + std::to_string(Ecm.size()) +
            " energies lies beyond the calibrated range of (E - Bm)/W1 and is the range's end "
            "value there: no calibration data so far from the barrier (docs/uncertainty.md)"));
  }
  const int points = calibration.class_points(cls);
  if (points < few_class_points) {
    result.warnings.push_back(band_warning(
        WarningCode::BandFewCalibrationPoints,
        name + ": the " + std::string(cls) + " class gave " + std::to_string(points) +
            " calibration points of its own, fewer than " + std::to_string(few_class_points) +
            ": its band is its group's, widened as far as those points ask, and less sure "
            "(docs/uncertainty.md)"));
  }
  return result;
}

}  // namespace capture
