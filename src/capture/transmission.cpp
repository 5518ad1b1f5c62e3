#include "capture/transmission.h"

#include <cmath>

namespace capture {
namespace {

constexpr double pi = static_cast<double>(3.1415925f);
constexpr double hbar_c_squared = 38927.29296875;  // MeV^2 fm^2, 197.3 squared in single precision
// pi (hbar c)^2 with fm^2 turned into mb.
constexpr double cross_section_constant = 10 * pi * hbar_c_squared;
constexpr double two_pi = static_cast<double>(6.283185f);
constexpr double exponent_limit = 100.0;
constexpr double transmission_floor = static_cast<double>(1.0e-8f);

}  // namespace

double hill_wheeler(double B, double E, double Erot, double hw) {
  const double x = ((B - E) + Erot) * (two_pi / hw);
  if (x > exponent_limit) return 0.0;
  if (x < -exponent_limit) return 1.0;
  return 1 / (std::exp(x) + 1);
}

CaptureCalculation::CaptureCalculation(const potential::BarrierParameters& barrier,
                                       const BarrierDistribution& distribution)
    : hw_(barrier.hw),
      dB_(distribution.dB),
      moment_((barrier.mu + barrier.mu) * (barrier.RB * barrier.RB)),
      cross_factor_(cross_section_constant / (barrier.mu + barrier.mu)) {
  for (int i = 0; i <= barrier_grid_intervals; ++i) {
    const double B = barrier_grid_point(distribution, i);
    if (!barrier_point_in_range(distribution, B)) continue;
    const auto j = static_cast<std::size_t>(used_count_++);
    B_[j] = B;
    D_[j] = barrier_density(distribution, B);
    end_point_[j] = i == 0 || i == barrier_grid_intervals;
  }
}

double CaptureCalculation::rotational_energy(int L) const {
  return ((L * hbar_c_squared) * (L + 1)) / moment_;
}

double CaptureCalculation::transmission(double E, double Erot) const {
  double T = 0.0;
  for (std::size_t j = 0; j < static_cast<std::size_t>(used_count_); ++j) {
    const double D = D_[j];
    const double t = hill_wheeler(B_[j], E, Erot, hw_);
    T = T + (D * t) * dB_;
    if (end_point_[j]) T = T - ((0.5 * D) * t) * dB_;
  }
  return T;
}

void CaptureCalculation::capture_cross_section(double E, EnergyResult& result) const {
  const double f = cross_factor_ / E;
  double S = 0.0;
  result.E = E;
  result.wave_count = 0;
  result.sigma_cap = 0.0;
  for (int L = 0; L <= max_partial_wave; ++L) {
    const double T = transmission(E, rotational_energy(L));
    if (T < transmission_floor && L >= always_computed_waves) break;
    S = S + (2 * L + 1) * T;
    result.T[static_cast<std::size_t>(L)] = T;
    result.wave_count = L + 1;
    result.sigma_cap = S * f;
  }
}

}  // namespace capture
