#include "cross_section/transmission.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>

#include "constants/physical_constants.h"

// Lanes pass by value only to and from functions that are always inlined, so their
// calling convention, which depends on the instruction set, never comes into play.
#pragma GCC diagnostic ignored "-Wpsabi"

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
// Below this many points from the first open point of any lane to the last, the waves
// are summed one at a time: four lanes would mostly hold points outside their runs.
constexpr std::size_t lane_worthwhile_points = 8;
// The points of the first block of exponentials; each next block is twice as long, up to
// exponential_block_size.
constexpr std::size_t first_block_size = 4;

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

namespace {
std::atomic<LaneInstructions> chosen_instructions{LaneInstructions::best};
}  // namespace

void use_lane_instructions(LaneInstructions instructions) { chosen_instructions = instructions; }

// Whether the processor has AVX2 and the fused multiply-add that comes with it: only an
// x86-64 one can.
bool machine_has_avx2() {
#if defined(__x86_64__)
  __builtin_cpu_init();  // in case this runs before the program's own initialisation
  return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("fma") != 0;
#else
  return false;
#endif
}

LaneInstructions lane_instructions() {
  static const bool avx2 = machine_has_avx2();
  const LaneInstructions chosen = chosen_instructions;
  if (chosen == LaneInstructions::baseline || !avx2) return LaneInstructions::baseline;
  return LaneInstructions::avx2;
}

CaptureCalculation::CaptureCalculation(const capture::Barrier& barrier,
                                       const BarrierDistribution& distribution)
    : exponent_slope_(two_pi / barrier.hw),
      dB_(distribution.dB),
      stepped_(exponent_slope_ * dB_, SteppedExponentials::max_offsets),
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
  for (std::size_t L = 0; L < Erot_.size(); ++L) Erot_[L] = rotational_energy(static_cast<int>(L));
}

std::vector<capture::DistributionPoint> CaptureCalculation::distribution() const {
  std::vector<capture::DistributionPoint> points(static_cast<std::size_t>(used_count_));
  for (std::size_t j = 0; j < points.size(); ++j) points[j] = {B_[j], D_[j]};
  return points;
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

double CaptureCalculation::full_sum(const EnergyPoints& points, double Erot) const {
  double T = 0.0;
  for (std::size_t j = 0; j < static_cast<std::size_t>(used_count_); ++j) {
    const double x = (points.B_less_E[j] + Erot) * exponent_slope_;
    T = add_point(T, D_[j], hill_wheeler_of_exponent(x), dB_, end_point_[j]);
  }
  return T;
}

// The innermost loop, a partial wave in each lane: one exponential per point, its few
// operations and the sum, each operation as hill_wheeler and the trapezoid rule state it.
// Each lane sums from the first point any lane needs: before a lane's own first open
// point its transmission is exactly 1, and the sum of those points is saturated_sum_'s.
[[gnu::always_inline]] inline void CaptureCalculation::open_point_sums(const EnergyPoints& points,
                                                                      const Lanes& Erot,
                                                                      std::size_t begin,
                                                                      std::size_t end,
                                                                      Lanes& sums) const {
  const Lanes low = Lanes{} + full_transmission_exponent;
  const Lanes high = Lanes{} + hill_wheeler_limit;
  const Lanes ones = Lanes{} + 1.0;
  const Lanes zeros = Lanes{};
  // The exponent of point j in each lane.
  const auto exponent = [&](std::size_t j, Lanes& x) {
    x = (points.B_less_E[j] + Erot) * exponent_slope_;
  };

  // The exponentials in steps from the first point's where every lane's is a normal number.
  SteppedOrigin origin;
  bool stepped = begin < end && end - begin <= static_cast<std::size_t>(stepped_.reach());
  if (stepped) {
    Lanes x0;
    exponent(begin, x0);
    for (int lane = 0; lane < lane_count; ++lane) {
      stepped = stepped && x0[lane] >= precise_lowest_exponent;
    }
    if (stepped) make_stepped_origin(x0, origin);
  }

  Lanes T = Lanes{} + saturated_sum_[begin];
  // A block of points at a time: first their exponentials, then their terms. The first
  // blocks are short, since many sums settle within a few points, and exponentials past
  // that point are wasted.
  std::size_t block_size = first_block_size;
  for (std::size_t block = begin; block < end; block += block_size, block_size *= 2) {
    block_size = std::min(block_size, static_cast<std::size_t>(exponential_block_size));
    const int count = static_cast<int>(std::min(end - block, block_size));
    Lanes x[exponential_block_size];
    Lanes in_reach[exponential_block_size];
    Lanes e[exponential_block_size];
    LaneBits unsure[exponential_block_size];
    for (int n = 0; n < count; ++n) {
      const std::size_t j = block + static_cast<std::size_t>(n);
      exponent(j, x[n]);
      const LaneBits saturated = x[n] < low;
      const LaneBits closed = x[n] > high;
      in_reach[n] = saturated ? low : closed ? high : x[n];
      if (stepped) {
        stepped_.exponential(origin, x[n], static_cast<int>(j - begin), e[n], unsure[n]);
      } else {
        Lanes e_lo;
        precise_exponential(in_reach[n], e[n], e_lo);
        unsure[n] = rounding_unsure(e[n], e_lo);
      }
      // Only the open points' exponentials are used.
      unsure[n] &= ~(saturated | closed);
    }
    settle_unsure(in_reach, unsure, e, count);
    for (int n = 0; n < count; ++n) {
      const std::size_t j = block + static_cast<std::size_t>(n);
      const LaneBits saturated = x[n] < low;
      const LaneBits closed = x[n] > high;
      const Lanes t = saturated ? ones : closed ? zeros : 1 / (e[n] + 1);
      T = T + (D_[j] * t) * dB_;
      if (end_point_[j]) T = T - ((0.5 * D_[j]) * t) * dB_;
    }
    // A point whose exponential is e adds less than unchanging_bound_ 2^-54 / e, and every
    // later point less still. Once that is below 2^-54 |T|, less than half a unit in T's
    // last place, each addition rounds back to T: the rest of the sum is T itself. The
    // terms share one sign, so |T| only grows. A lane past its open points adds exact
    // zeros. So the sum may stop after any point where this holds in every lane: looked
    // at once a block, the points added since it first held left T as it was.
    const int last = count - 1;
    const LaneBits settled =
        (x[last] > high) | (~(x[last] < low) & (magnitude(T) * e[last] > unchanging_bound_));
    if (every_lane(settled)) break;
  }
  sums = T;
}

// Built for AVX2 and FMA on x86-64 (and called only where the processor has them);
// elsewhere never called.
#if defined(__x86_64__)
[[gnu::target("avx2,fma")]]
#endif
void CaptureCalculation::open_point_sums_avx2(const EnergyPoints& points,
                                                                     const Lanes& Erot,
                                                                     std::size_t begin,
                                                                     std::size_t end,
                                                                     Lanes& T) const {
  open_point_sums(points, Erot, begin, end, T);
}

// Without the vector instructions, one partial wave at a time, with std::exp: one
// exponential per open point, its few operations and the sum.
double CaptureCalculation::open_point_sum(const EnergyPoints& points, double Erot,
                                          const OpenPoints& open) const {
  const auto x = [&](std::size_t j) { return (points.B_less_E[j] + Erot) * exponent_slope_; };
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
  // As in open_point_sums: once |T| e passes the bound, the rest of the sum is T itself.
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

void CaptureCalculation::transmission_of_waves(EnergyPoints& points, int first_L,
                                               Lanes& T) const {
  Lanes Erot;
  bool finite = true;
  for (int lane = 0; lane < lane_count; ++lane) {
    Erot[lane] = Erot_[static_cast<std::size_t>(first_L + lane)];
    finite = finite && std::isfinite(Erot[lane]);
  }
  if (!points.runs_exist || !finite) {
    for (int lane = 0; lane < lane_count; ++lane) T[lane] = full_sum(points, Erot[lane]);
    return;
  }
  OpenPoints open[lane_count];
  std::size_t begin = static_cast<std::size_t>(used_count_);
  std::size_t end = 0;
  for (int lane = 0; lane < lane_count; ++lane) {
    find_open_points(points, Erot[lane], points.open);
    open[lane] = points.open;
    begin = std::min(begin, points.open.first_open);
    end = std::max(end, points.open.first_closed);
  }
  if (lane_instructions() == LaneInstructions::avx2 && end - begin >= lane_worthwhile_points) {
    open_point_sums_avx2(points, Erot, begin, end, T);
  } else {
    for (int lane = 0; lane < lane_count; ++lane) T[lane] = open_point_sum(points, Erot[lane], open[lane]);
  }
}

void CaptureCalculation::capture_cross_section(double E, capture::EnergyPoint& point) const {
  const double f = cross_section_factor(mu_, E);
  EnergyPoints points;
  prepare_energy(E, points);
  double S = 0.0;
  point.E = E;
  point.wave_count = 0;
  point.sigma = 0.0;
  for (int first_L = 0; first_L <= max_partial_wave; first_L += lane_count) {
    Lanes waves;
    transmission_of_waves(points, first_L, waves);
    for (int lane = 0; lane < lane_count; ++lane) {
      const int L = first_L + lane;
      const double T = waves[lane];
      if (L > max_partial_wave || (T < transmission_floor && L >= always_computed_waves)) return;
      S = S + (2 * L + 1) * T;
      point.T[static_cast<std::size_t>(L)] = T;
      point.wave_count = L + 1;
      point.sigma = S * f;
    }
  }
}

}  // namespace cross_section
