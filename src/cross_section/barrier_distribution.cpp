/*
 * Builds the two-sided Gaussian of barrier heights from its centre Bm and W1, then gives its
 * density and the evenly spaced grid points, which callers filter by range.
 */
#include "cross_section/barrier_distribution.h"

#include <cmath>

namespace cross_section {
namespace {

constexpr double tail_widths = 5.0;              // grid reach on each side, in widths
constexpr double sqrt_pi = 1.7724538083103871;   // square root of pi in single precision

}  // namespace

BarrierDistribution make_barrier_distribution(double Bm, double W1) {
  BarrierDistribution d;
  d.Bm = Bm;
  d.w = W1 * lower_width_per_W1;
  d.u = d.w + d.w;
  // Each half integrates to its width times sqrt(pi)/2, so this N makes the whole density
  // integrate to 1.
  d.N = 2 / ((d.u + d.w) * sqrt_pi);
  d.Bmin = Bm - d.w * tail_widths;
  d.Bmax = tail_widths * d.u + Bm;
  // For W1 = 2: w = 3, u = 6, the grid runs from Bm - 15 to Bm + 30, and the step is 45/200 =
  // 0.225.
  d.dB = (d.Bmax - d.Bmin) / barrier_grid_intervals;
  return d;
}

double barrier_density(const BarrierDistribution& d, double B) {
  const double width = B < d.Bm ? d.w : d.u;
  const double divisor = -(width * width);
  return std::exp((B - d.Bm) * (B - d.Bm) / divisor) * d.N;
}

double barrier_grid_point(const BarrierDistribution& d, int i) {
  return static_cast<double>(i) * d.dB + d.Bmin;
}

bool barrier_point_in_range(const BarrierDistribution& d, double B) {
  return !(B < d.Bmin) && !(B > d.Bmax);
}

}  // namespace cross_section
