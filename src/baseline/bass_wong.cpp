#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "capture/baseline.h"

namespace capture {
namespace {

// The constants of the two papers' formulas, in double precision: the baseline is a
// model of its own and shares none of the program's single-precision constants.
constexpr double e_squared = 1.44;         // MeV fm
constexpr double hbar_c = 197.327;         // MeV fm
constexpr double mass_unit = 931.494;      // MeV
// Bass's radius R = 1.16 A^(1/3) - 1.39 A^(-1/3) and the two exponentials of his
// nuclear potential, 0.03 exp(s / 3.3) + 0.0061 exp(s / 0.65) (MeV^-1 fm^-1, fm).
constexpr double radius_scale = 1.16;      // fm
constexpr double radius_correction = 1.39;  // fm
constexpr double long_weight = 0.03;
constexpr double long_range = 3.3;
constexpr double short_weight = 0.0061;
constexpr double short_range = 0.65;
constexpr double fm2_in_mb = 10.0;

// The barrier is searched from 1 fm inside the radius sum, first on this grid, then by
// bisection of the derivative.
constexpr double search_inside = 1.0;  // fm
constexpr double search_outside = 30.0;  // fm
constexpr double search_step = 0.01;  // fm
constexpr double radius_tolerance = 1e-9;  // fm

double bass_radius(double A) {
  return radius_scale * std::pow(A, 1.0 / 3.0) - radius_correction * std::pow(A, -1.0 / 3.0);
}

// Y20 and Y40 at cos theta = x.
double Y20(double x) {
  return std::sqrt(5.0 / (4.0 * std::numbers::pi)) * (3.0 * std::pow(x, 2) - 1.0) / 2.0;
}
double Y40(double x) {
  return std::sqrt(9.0 / (4.0 * std::numbers::pi)) *
         (35.0 * std::pow(x, 4) - 30.0 * std::pow(x, 2) + 3.0) / 8.0;
}

// The potential V(r) = Z1 Z2 e^2 / r + V_N(r), with the target's multipole terms when
// it is deformed, and its first two derivatives.
class BassPotential {
 public:
  BassPotential(const Reaction& reaction, const NuclideTable::Deformations& target,
                double cos_theta)
      : coulomb_(reaction.Z1 * reaction.Z2 * e_squared) {
    const double R1 = bass_radius(reaction.A1);
    const double R2_spherical = bass_radius(reaction.A2);
    const double beta2_Y = target.beta2 * Y20(cos_theta);
    const double beta4_Y = target.beta4 * Y40(cos_theta);
    const double R2 = R2_spherical * (1.0 + beta2_Y + beta4_Y);
    radius_sum_ = R1 + R2;
    strength_ = R1 * R2 / radius_sum_;
    quadrupole_ = 3.0 * coulomb_ * std::pow(R2_spherical, 2) * beta2_Y / 5.0;
    hexadecapole_ = 3.0 * coulomb_ * std::pow(R2_spherical, 4) * beta4_Y / 9.0;
  }

  double radius_sum() const { return radius_sum_; }

  // V (derivative 0), V' (1) or V'' (2) at r.
  double at(double r, int derivative) const {
    const double s = r - radius_sum_;
    const double long_term = long_weight * std::exp(s / long_range);
    const double short_term = short_weight * std::exp(s / short_range);
    const double D = long_term + short_term;
    // C / r^n and its derivatives; the multipole terms are 0 for a spherical target and
    // leave the sum's bits alone.
    const double multipoles =
        derivative == 0 ? quadrupole_ / std::pow(r, 3) + hexadecapole_ / std::pow(r, 5)
        : derivative == 1
            ? -3.0 * quadrupole_ / std::pow(r, 4) - 5.0 * hexadecapole_ / std::pow(r, 6)
            : 12.0 * quadrupole_ / std::pow(r, 5) + 30.0 * hexadecapole_ / std::pow(r, 7);
    if (derivative == 0) return coulomb_ / r + multipoles - strength_ / D;
    const double D1 = long_term / long_range + short_term / short_range;
    if (derivative == 1) {
      return -coulomb_ / std::pow(r, 2) + multipoles + strength_ * D1 / std::pow(D, 2);
    }
    const double D2 = long_term / std::pow(long_range, 2) + short_term / std::pow(short_range, 2);
    return 2.0 * coulomb_ / std::pow(r, 3) + multipoles +
           strength_ * (D2 * D - 2.0 * std::pow(D1, 2)) / std::pow(D, 3);
  }

 private:
  double coulomb_;
  double radius_sum_ = 0.0;
  double strength_ = 0.0;
  double quadrupole_ = 0.0;    // MeV fm^3
  double hexadecapole_ = 0.0;  // MeV fm^5
};

}  // namespace

SingleBarrier bass_barrier(const Reaction& reaction) {
  return bass_barrier(reaction, {}, 1.0);
}

std::vector<SingleBarrier> oriented_bass_barriers(const Reaction& reaction,
                                                  const NuclideTable::Deformations& target) {
  std::vector<SingleBarrier> barriers;
  for (int k = 0; k < target_orientations; ++k) {
    barriers.push_back(bass_barrier(reaction, target, (k + 0.5) / target_orientations));
  }
  return barriers;
}

double averaged_wong_cross_section(std::span<const SingleBarrier> barriers, double E) {
  double sum = 0.0;
  for (const SingleBarrier& barrier : barriers) sum += wong_cross_section(barrier, E);
  return sum / static_cast<double>(barriers.size());
}

SingleBarrier bass_barrier(const Reaction& reaction, const NuclideTable::Deformations& target,
                           double cos_theta) {
  const BassPotential potential(reaction, target, cos_theta);
  const double first = potential.radius_sum() - search_inside;
  const int steps = static_cast<int>((search_inside + search_outside) / search_step);
  int highest = 0;
  double highest_V = potential.at(first, 0);
  for (int k = 1; k <= steps; ++k) {
    const double V = potential.at(first + k * search_step, 0);
    if (V > highest_V) {
      highest = k;
      highest_V = V;
    }
  }
  // V' falls through zero between the neighbours of the highest grid point.
  double low = first + std::max(highest - 1, 0) * search_step;
  double high = first + std::min(highest + 1, steps) * search_step;
  while (high - low > radius_tolerance) {
    const double middle = 0.5 * (low + high);
    (potential.at(middle, 1) > 0.0 ? low : high) = middle;
  }
  SingleBarrier barrier;
  barrier.R = 0.5 * (low + high);
  barrier.V = potential.at(barrier.R, 0);
  const double mu = mass_unit * reaction.A1 * reaction.A2 / (reaction.A1 + reaction.A2);
  barrier.hw = hbar_c * std::sqrt(std::abs(potential.at(barrier.R, 2)) / mu);
  return barrier;
}

double wong_cross_section(const SingleBarrier& barrier, double E) {
  // ln(1 + e^x) without overflow far above the barrier.
  const double x = 2.0 * std::numbers::pi * (E - barrier.V) / barrier.hw;
  const double log_term = x > 0.0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x));
  return fm2_in_mb * barrier.hw * std::pow(barrier.R, 2) / (2.0 * E) * log_term;
}

}  // namespace capture
