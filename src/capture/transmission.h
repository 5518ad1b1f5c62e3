#pragma once
// Barrier transmission of one partial wave, averaged over the barrier distribution,
// and the capture cross section summed over partial waves.

#include <array>
#include <cstdint>

#include "capture/barrier_distribution.h"
#include "potential/barrier_parameters.h"

namespace capture {

inline constexpr int max_partial_wave = 150;
inline constexpr int always_computed_waves = 11;  // L = 0..10 are never cut off

// Hill-Wheeler transmission through a parabolic barrier of height B and curvature hw
// at energy E with centrifugal energy Erot; exactly 0 or 1 beyond |x| = 100.
double hill_wheeler(double B, double E, double Erot, double hw);

// The records of one energy: T(E, L) for L = 0..wave_count-1 and the cross section (mb).
struct EnergyResult {
  double E = 0.0;
  int wave_count = 0;
  std::array<double, max_partial_wave + 1> T{};
  double sigma_cap = 0.0;
};

// The barrier grid with its densities, formed once, and the per-energy sums.
class CaptureCalculation {
 public:
  CaptureCalculation(const potential::BarrierParameters& barrier,
                     const BarrierDistribution& distribution);

  // Centrifugal energy (MeV) of partial wave L at the barrier radius.
  double rotational_energy(int L) const;
  // T(E, L): the Hill-Wheeler transmission averaged over the used barrier grid points,
  // trapezoid weights at the grid ends.
  double transmission(double E, double Erot) const;
  // Partial waves from L = 0 until T falls below 1e-8 beyond L = 10, or L = 150.
  void capture_cross_section(double E, EnergyResult& result) const;

  // The grid points that take part, in increasing order, and their densities.
  int used_point_count() const { return used_count_; }
  double used_point(int j) const { return B_[static_cast<std::size_t>(j)]; }
  double used_density(int j) const { return D_[static_cast<std::size_t>(j)]; }

 private:
  static constexpr std::size_t grid_size = barrier_grid_intervals + 1;
  double hw_;
  double dB_;
  double moment_;        // (2 mu) (RB RB)
  double cross_factor_;  // c_sigma / (2 mu)
  int used_count_ = 0;
  std::array<double, grid_size> B_{};
  std::array<double, grid_size> D_{};
  std::array<bool, grid_size> end_point_{};  // i = 0 or i = 200: half weight
};

}  // namespace capture
