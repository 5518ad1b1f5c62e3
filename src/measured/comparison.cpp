#include "capture/comparison.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "capture/compute.h"
#include "capture/energies.h"
#include "cross_section/energy_grid.h"

namespace capture {
namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
// The shift is searched from -15 to +15 MeV in steps of 0.01 MeV: step k is k / 100 MeV.
constexpr int shift_steps_per_MeV = 100;
constexpr int max_shift_steps = 15 * shift_steps_per_MeV;
// The points near the barrier, |E - Bm| <= 0.1 Bm, fix the shift when there are this many.
constexpr double near_barrier_fraction = 0.1;
constexpr std::size_t min_near_barrier_points = 3;

// log10 sigma of the computed excitation function between its energies.
class LogInterpolation {
 public:
  LogInterpolation(std::span<const double> E, std::span<const double> sigma) : E_(E) {
    log_sigma_.reserve(sigma.size());
    for (const double s : sigma) log_sigma_.push_back(s > 0.0 ? std::log10(s) : not_a_number);
  }

  // log10 sigma at `x`, or why there is none.
  PointUse at(double x, double& value) const {
    if (E_.size() < 2 || !(x >= E_.front() && x <= E_.back())) return PointUse::OutsideGrid;
    const auto above = std::upper_bound(E_.begin(), E_.end(), x);
    const std::size_t i =
        std::min(static_cast<std::size_t>(above - E_.begin()) - 1, E_.size() - 2);
    const double low = log_sigma_[i];
    const double high = log_sigma_[i + 1];
    if (std::isnan(low) || std::isnan(high)) return PointUse::NotPositive;
    value = low + (x - E_[i]) / (E_[i + 1] - E_[i]) * (high - low);
    return PointUse::Used;
  }

 private:
  std::span<const double> E_;
  std::vector<double> log_sigma_;
};

RStatistics statistics(double sum, double sum_of_squares, int count) {
  if (count == 0) return {not_a_number, not_a_number, 0};
  return {sum / count, std::sqrt(sum_of_squares / count), count};
}

// The points that fix the shift: those near the barrier, or all used ones when fewer
// than three lie there.
std::vector<const ComparedPoint*> shift_points(const Comparison& comparison) {
  std::vector<const ComparedPoint*> near, all;
  for (const ComparedPoint& point : comparison.points) {
    if (point.use != PointUse::Used) continue;
    all.push_back(&point);
    if (std::abs(point.measured.E - comparison.Bm) <= near_barrier_fraction * comparison.Bm) {
      near.push_back(&point);
    }
  }
  return near.size() >= min_near_barrier_points ? near : all;
}

// The shift dE that minimises the root mean square of
// log10(sigma(E - dE) / sigma_measured(E)) over `points`, the smallest of equal ones;
// a shift that moves any point off the usable grid is not considered.
std::optional<double> best_shift(const LogInterpolation& curve,
                                 const std::vector<const ComparedPoint*>& points) {
  if (points.empty()) return std::nullopt;
  std::optional<double> best;
  double best_sum = 0.0;
  for (int k = -max_shift_steps; k <= max_shift_steps; ++k) {
    const double shift = static_cast<double>(k) / shift_steps_per_MeV;
    double sum = 0.0;
    bool usable = true;
    for (const ComparedPoint* point : points) {
      double log_sigma = 0.0;
      if (curve.at(point->measured.E - shift, log_sigma) != PointUse::Used) {
        usable = false;
        break;
      }
      const double r = log_sigma - std::log10(point->measured.sigma);
      sum += std::pow(r, 2);
    }
    // The same points for every shift: the smallest sum has the smallest mean square.
    if (usable && (!best || sum < best_sum)) {
      best = shift;
      best_sum = sum;
    }
  }
  return best;
}

// The points of `measurement` against `curve`, split at Bm, without the shift; each
// point's cross section is `exact`'s where given (one per point), else interpolated on the
// curve.
Comparison compare_points(const LogInterpolation& curve, double Bm,
                          const Measurement& measurement, std::span<const EnergyPoint> exact) {
  Comparison comparison;
  comparison.Bm = Bm;
  double below_sum = 0.0, below_squares = 0.0, above_sum = 0.0, above_squares = 0.0;
  int below_count = 0, above_count = 0;
  double chi2_sum = 0.0;
  for (std::size_t i = 0; i < measurement.points.size(); ++i) {
    const MeasuredPoint& measured = measurement.points[i];
    ComparedPoint point{measured, not_a_number, not_a_number, PointUse::Used};
    double log_sigma = 0.0;
    if (exact.empty()) {
      point.use = curve.at(measured.E, log_sigma);
    } else if (exact[i].sigma > 0.0) {
      log_sigma = std::log10(exact[i].sigma);
    } else {
      point.use = PointUse::NotPositive;
    }
    if (point.use == PointUse::Used && !(measured.sigma > 0.0)) point.use = PointUse::NotPositive;
    if (point.use == PointUse::Used) {
      point.sigma = exact.empty() ? std::pow(10.0, log_sigma) : exact[i].sigma;
      point.r = log_sigma - std::log10(measured.sigma);
      const bool below = measured.E < Bm;
      (below ? below_sum : above_sum) += point.r;
      (below ? below_squares : above_squares) += std::pow(point.r, 2);
      ++(below ? below_count : above_count);
      if (measured.dsigma > 0.0) {
        chi2_sum += std::pow((point.sigma - measured.sigma) / measured.dsigma, 2);
        ++comparison.chi2_count;
      }
      ++comparison.used;
    } else {
      ++comparison.left_out;
    }
    comparison.points.push_back(point);
  }
  comparison.below = statistics(below_sum, below_squares, below_count);
  comparison.above = statistics(above_sum, above_squares, above_count);
  comparison.chi2 = comparison.chi2_count > 0 ? chi2_sum / comparison.chi2_count : not_a_number;
  return comparison;
}

// The curve a result's shift is searched on: the result's energies, continued in its
// steps down (above 0 MeV) and up wherever a shift searched may move one of `points`, that
// is over each one's energy and 15 MeV and a step on either side, as far as
// max_energy_count steps (a point beyond lies off the curve for every shift). A continued
// energy has the bits it has on any grid, so the shift does not depend on which others
// are continued over, and the cost on the number of points, not on their energies. A
// result without energies is continued from the lowest measured energy's whole part.
class ContinuedCurve {
 public:
  ContinuedCurve(const Result& result, const Measurement& measurement,
                 const std::vector<const ComparedPoint*>& points) {
    if (measurement.points.empty()) return;
    double low = measurement.points.front().E;
    for (const MeasuredPoint& point : measurement.points) low = std::fmin(low, point.E);
    const bool none = result.energies.empty();
    const double first = none ? std::trunc(low) : result.energies.front().E;
    const double last = none ? first - step : result.energies.back().E;
    std::vector<std::int64_t> down, up;
    for (const ComparedPoint* point : points) {
      add_steps(first - point->measured.E, none ? 0 : 1, down);
      add_steps(point->measured.E - last, 1, up);
    }
    for (std::vector<std::int64_t>* steps : {&down, &up}) {
      std::sort(steps->begin(), steps->end());
      steps->erase(std::unique(steps->begin(), steps->end()), steps->end());
    }
    std::vector<double> below, above;
    for (auto k = down.rbegin(); k != down.rend(); ++k) {
      const double E = first - step * static_cast<double>(*k);
      if (E > 0) below.push_back(E);
    }
    for (const std::int64_t k : up) above.push_back(last + step * static_cast<double>(k));
    add(below, cross_sections(result.barrier, below));
    for (const EnergyPoint& point : result.energies) add(point.E, point.sigma);
    add(above, cross_sections(result.barrier, above));
  }

  LogInterpolation curve() const { return LogInterpolation(E_, sigma_); }
  const std::vector<double>& energies() const { return E_; }

 private:
  static constexpr double step = cross_section::energy_step;

  // The steps k >= k_min of the continuation that lie within 15 MeV and a step, and one
  // step more, of a point `distance` from its start.
  static void add_steps(double distance, std::int64_t k_min, std::vector<std::int64_t>& steps) {
    const double reach = static_cast<double>(max_shift_steps) / shift_steps_per_MeV;
    const double from =
        std::fmax(static_cast<double>(k_min), std::floor((distance - reach - step) / step) - 1);
    const double to = std::fmin(static_cast<double>(max_energy_count),
                                std::ceil((distance + reach + step) / step) + 1);
    if (!(from <= to)) return;
    for (auto k = static_cast<std::int64_t>(from); k <= static_cast<std::int64_t>(to); ++k) {
      steps.push_back(k);
    }
  }

  // The cross sections at `E`, computed a block at a time so that only they are held.
  static std::vector<double> cross_sections(const Barrier& barrier, std::span<const double> E) {
    constexpr std::size_t block = 256;
    std::vector<double> sigma;
    sigma.reserve(E.size());
    for (std::size_t i = 0; i < E.size(); i += block) {
      for (const EnergyPoint& point :
           cross_sections_at(barrier, E.subspan(i, std::min(block, E.size() - i)))) {
        sigma.push_back(point.sigma);
      }
    }
    return sigma;
  }

  // An energy of the curve; one that does not rise above the last (steps lost in the
  // rounding of a huge energy) is not.
  void add(double E, double sigma) {
    if (!E_.empty() && !(E > E_.back())) return;
    E_.push_back(E);
    sigma_.push_back(sigma);
  }
  void add(const std::vector<double>& E, const std::vector<double>& sigma) {
    for (std::size_t k = 0; k < E.size(); ++k) add(E[k], sigma[k]);
  }

  std::vector<double> E_, sigma_;
};

// A complete result's comparison with each point's exact cross section, without the shift.
Comparison exact_comparison(const Result& result, const Measurement& measurement) {
  std::vector<double> measured_E;
  for (const MeasuredPoint& point : measurement.points) measured_E.push_back(point.E);
  const std::vector<EnergyPoint> exact = cross_sections_at(result.barrier, measured_E);
  // Every point has its exact cross section: no curve is interpolated for them.
  return compare_points(LogInterpolation({}, {}), result.barrier.Bm, measurement, exact);
}

}  // namespace

Comparison compare(std::span<const double> E, std::span<const double> sigma, double Bm,
                   const Measurement& measurement) {
  const LogInterpolation curve(E, sigma.first(std::min(E.size(), sigma.size())));
  Comparison comparison = compare_points(curve, Bm, measurement, {});
  comparison.shift = best_shift(curve, shift_points(comparison));
  return comparison;
}

Comparison compare(const Result& result, const Measurement& measurement) {
  if (result.end != End::Complete) {
    Comparison comparison = compare({}, {}, result.barrier.Bm, measurement);
    for (ComparedPoint& point : comparison.points) point.use = PointUse::ShallowPocket;
    return comparison;
  }
  Comparison comparison = exact_comparison(result, measurement);
  const std::vector<const ComparedPoint*> points = shift_points(comparison);
  // The result's own energies keep their values; only the continuation is computed.
  const ContinuedCurve continued(result, measurement, points);
  comparison.shift = best_shift(continued.curve(), points);
  return comparison;
}

std::vector<double> shift_search_energies(const Result& result, const Measurement& measurement) {
  if (result.end != End::Complete) return {};
  const Comparison comparison = exact_comparison(result, measurement);
  return ContinuedCurve(result, measurement, shift_points(comparison)).energies();
}

}  // namespace capture
