#include "capture/transmission.h"

#include <algorithm>

#include "constants/physical_constants.h"

namespace cross_section {
namespace {

constexpr double pi = static_cast<double>(3.1415925f);
// pi (hbar c)^2 with fm^2 turned into mb.
constexpr double cross_section_constant = 10 * pi * constants::hbar_c_squared;
constexpr double two_pi = static_cast<double>(6.283185f);
constexpr double transmission_floor = static_cast<double>(1.0e-8f);
// 1 / (e + 1) < 1 / e, and the computed term exceeds its exact bound by a few units in
// the last place at most: the margin covers them.
constexpr double term_bound_margin = 1.01;
constexpr double two_to_54 = 18014398509481984.0;
// Barrier heights and energies up to this size leave B - E finite.
constexpr double finite_difference_bound = 1.0e300;

// T after one more point: its weight D t dB, halved at the grid's end points.
double add_point(double T, double D, double t, double dB, bool end_point) {
  T = T + (D * t) * dB;
  if (end_point) T = T - ((0.5 * D) * t) * dB;
  return T;
}

}  // namespace

double cross_section_factor(double mu, double E) {
  return (cross_section_constant / (mu + mu)) / E;
}

CaptureCalculation::CaptureCalculation(const potential::BarrierParameters& barrier,
                                       const BarrierDistribution& distribution)
    : exponent_slope_(two_pi / barrier.hw),
      dB_(distribution.dB),
      moment_((barrier.mu + barrier.mu) * (barrier.RB * barrier.RB)),
      mu_(barrier.mu) {
  for (int i = 0; i <= barrier_grid_intervals; ++i) {
    const double B = barrier_grid_point(distribution, i);
    if (!barrier_point_in_range(distribution, B)) continue;
    const auto j = static_cast<std::size_t>(used_count_++);
    B_[j] = B;
    D_[j] = barrier_density(distribution, B);
    end_point_[j] = i == 0 || i == barrier_grid_intervals;
  }

  // With finite densities a point of transmission 0 adds an exact zero, which leaves T
  // as it is (T is never -0: it starts at +0 and only grows by sums). With the points
  // in increasing order and a positive slope, x = ((B - E) + Erot) (2 pi / hw) rises
  // with the point, since rounding keeps the order of its operands.
  const std::size_t used = static_cast<std::size_t>(used_count_);
  const auto finite_point = [](double B) { return std::abs(B) <= finite_difference_bound; };
  exponent_rises_ =
      std::isfinite(exponent_slope_) && exponent_slope_ > 0 && std::isfinite(dB_) &&
      std::all_of(B_.begin(), B_.begin() + used, finite_point) &&
      std::is_sorted(B_.begin(), B_.begin() + used) &&
      std::all_of(D_.begin(), D_.begin() + used, [](double D) { return std::isfinite(D); });
  for (std::size_t j = 0; j < used; ++j) {
    saturated_sum_[j + 1] = add_point(saturated_sum_[j], D_[j], 1.0, dB_, end_point_[j]);
  }
  double largest_density = 0.0;
  for (std::size_t j = 0; j < used; ++j) {
    largest_density = std::fmax(largest_density, std::abs(D_[j]));
  }
  unchanging_bound_ = largest_density * std::abs(dB_) * term_bound_margin * two_to_54;
  for (int L = 0; L <= max_partial_wave; ++L)
    Erot_[static_cast<std::size_t>(L)] = rotational_energy(L);
}

double CaptureCalculation::rotational_energy(int L) const {
  return ((L * constants::hbar_c_squared) * (L + 1)) / moment_;
}

void CaptureCalculation::prepare_energy(double E, EnergyPoints& points) const {
  for (std::size_t j = 0; j < static_cast<std::size_t>(used_count_); ++j) {
    points.B_less_E[j] = B_[j] - E;
  }
  points.runs_exist = exponent_rises_ && std::abs(E) <= finite_difference_bound;
  points.open = {0, 0};
}

void CaptureCalculation::find_open_points(const EnergyPoints& points, double Erot,
                                          OpenPoints& open) const {
  const std::size_t used = static_cast<std::size_t>(used_count_);
  const auto x = [&](std::size_t j) { return (points.B_less_E[j] + Erot) * exponent_slope_; };
  std::size_t first_open = std::min(open.first_open, used);
  while (first_open > 0 && !(x(first_open - 1) < full_transmission_exponent)) --first_open;
  while (first_open < used && x(first_open) < full_transmission_exponent) ++first_open;
  std::size_t first_closed = std::clamp(open.first_closed, first_open, used);
  while (first_closed > first_open && x(first_closed - 1) > hill_wheeler_limit) --first_closed;
  while (first_closed < used && !(x(first_closed) > hill_wheeler_limit)) ++first_closed;
  open = {first_open, first_closed};
}

// The innermost loop: one exponential per open point, its few operations and the sum,
// each operation as hill_wheeler and the trapezoid rule state it.
double CaptureCalculation::transmission_over_grid(EnergyPoints& points, double Erot) const {
  const auto x = [&](std::size_t j) { return (points.B_less_E[j] + Erot) * exponent_slope_; };
  OpenPoints& open = points.open;
  if (!points.runs_exist || !std::isfinite(Erot)) {
    double T = 0.0;
    for (std::size_t j = 0; j < static_cast<std::size_t>(used_count_); ++j) {
      T = add_point(T, D_[j], hill_wheeler_of_exponent(x(j)), dB_, end_point_[j]);
    }
    return T;
  }
  find_open_points(points, Erot, open);
  double T = saturated_sum_[open.first_open];
  std::size_t j = open.first_open;
  std::size_t stop = open.first_closed;
  // Every open point has -37 <= x <= 100; only the first and the last used point can be a
  // grid end.
  // The transmission of an open point from its exponential, as hill_wheeler_of_exponent forms it.
  const auto transmission_of = [](double e) { return 1 / (e + 1); };
  if (j < stop && end_point_[j]) {
    T = add_point(T, D_[j], transmission_of(std::exp(x(j))), dB_, true);
    ++j;
  }
  const bool last_is_end = j < stop && end_point_[stop - 1];
  if (last_is_end) --stop;
  // A point whose exponential is e adds less than term_scale_ / e, and every later point
  // less still. Once that is below 2^-54 |T|, less than half a unit in T's last place,
  // each addition rounds back to T: the rest of the sum is T itself. The terms share one
  // sign, so |T| only grows.
  const auto rest_rounds_away = [&](double e) { return std::abs(T) * e > unchanging_bound_; };
  for (; j < stop; ++j) {
    const double e = std::exp(x(j));
    if (rest_rounds_away(e)) return T;
    T = T + (D_[j] * transmission_of(e)) * dB_;
  }
  if (last_is_end) {
    const double e = std::exp(x(stop));
    if (!rest_rounds_away(e)) T = add_point(T, D_[stop], transmission_of(e), dB_, true);
  }
  return T;
}

void CaptureCalculation::capture_cross_section(double E, EnergyResult& result) const {
  const double f = cross_section_factor(mu_, E);
  EnergyPoints points;
  prepare_energy(E, points);
  double S = 0.0;
  result.E = E;
  result.wave_count = 0;
  result.sigma_cap = 0.0;
  for (int L = 0; L <= max_partial_wave; ++L) {
    const double T = transmission_over_grid(points, Erot_[static_cast<std::size_t>(L)]);
    if (T < transmission_floor && L >= always_computed_waves) break;
    S = S + (2 * L + 1) * T;
    result.T[static_cast<std::size_t>(L)] = T;
    result.wave_count = L + 1;
    result.sigma_cap = S * f;
  }
}

}  // namespace cross_section
