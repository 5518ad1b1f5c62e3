#include "cross_section/energy_grid.h"

#include <cmath>

#include "cross_section/barrier_distribution.h"

namespace cross_section {
namespace {

constexpr double widths_below = 3.0;        // start, in lower widths below Bm
constexpr double top_factor = static_cast<double>(1.15f);
constexpr double top_offset = 20.0;  // MeV
// A bound far above any physical grid that keeps the count an integer.
constexpr double max_energy_count = 1.0e15;

}  // namespace

EnergyGrid make_energy_grid(double Bm, double W1) {
  EnergyGrid grid;
  const double w = W1 * lower_width_per_W1;
  grid.E0 = std::trunc(Bm - widths_below * w);
  grid.Emax = top_factor * Bm + top_offset;
  const double count = std::trunc(((energy_step - grid.E0) + grid.Emax) * 2);
  if (count >= 1.0) grid.count = static_cast<std::int64_t>(std::fmin(count, max_energy_count));
  return grid;
}

}  // namespace cross_section
