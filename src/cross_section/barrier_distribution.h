#pragma once
// The asymmetric Gaussian distribution of barrier heights around the mean barrier,
// narrow below it and twice as wide above it, and its 201-point grid.

namespace cross_section {

inline constexpr int barrier_grid_intervals = 200;
// The lower width of the distribution per unit of the width W1; the upper one is twice it.
inline constexpr double lower_width_per_W1 = 1.5;

struct BarrierDistribution {
  double Bm = 0.0;    // MeV, centre
  double w = 0.0;     // MeV, lower width
  double u = 0.0;     // MeV, upper width
  double N = 0.0;     // 1/MeV, normalisation
  double Bmin = 0.0;  // MeV, lowest grid point
  double Bmax = 0.0;  // MeV, highest grid point
  double dB = 0.0;    // MeV, grid step
};

BarrierDistribution make_barrier_distribution(double Bm, double W1);

// Density (1/MeV) at barrier height B.
double barrier_density(const BarrierDistribution& distribution, double B);

// Grid point i = 0..200 (MeV).
double barrier_grid_point(const BarrierDistribution& distribution, int i);

// Only grid points within [Bmin, Bmax] take part; rounding may put the last one beyond.
bool barrier_point_in_range(const BarrierDistribution& distribution, double B);

}  // namespace cross_section
