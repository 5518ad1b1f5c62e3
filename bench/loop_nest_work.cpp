/*
 * Repeats the loop nest of a capture calculation for one barrier and counts its work instead of
 * timing it. It builds the same energy grid and barrier distribution, runs the real cross-section
 * calculation at each energy to learn how many partial waves it formed, and then counts the
 * Hill-Wheeler terms of those waves. Among those terms, it counts the ones whose exponent lies in
 * the open range.
 */
#include "loop_nest_work.h"

#include <vector>

#include "cross_section/energy_grid.h"
#include "cross_section/transmission.h"
#include "cross_section/hill_wheeler_formula.h"

namespace bench {

LoopNestWork count_loop_nest_work(const capture::Barrier& barrier) {
  const cross_section::EnergyGrid grid = cross_section::make_energy_grid(barrier.Bm, barrier.W1);
  const cross_section::CaptureCalculation calculation(
      barrier, cross_section::make_barrier_distribution(barrier.Bm, barrier.W1));
  const std::vector<capture::DistributionPoint> points = calculation.distribution();
  LoopNestWork work;
  work.energies = grid.count;
  // The count starts with one exponential per distribution point, the densities, before any open
  // terms are added.
  work.exponentials = static_cast<std::int64_t>(points.size());
  capture::EnergyPoint result;
  for (std::int64_t k = 0; k < grid.count; ++k) {
    const double E = cross_section::grid_energy(grid, k);
    calculation.capture_cross_section(E, result);
    // The partial-wave loop also forms the transmission that stops it.
    const int waves = result.wave_count + (result.wave_count <= cross_section::max_partial_wave ? 1 : 0);
    work.partial_waves += waves;
    for (int L = 0; L < waves; ++L) {
      const double Erot = calculation.rotational_energy(L);
      for (const capture::DistributionPoint& point : points) {
        const double x = cross_section_test::hill_wheeler_exponent(point.B, E, Erot, barrier.hw);
        ++work.hill_wheeler_terms;
        // Both bounds are inclusive: a term counts when full_transmission_exponent <= x <=
        // hill_wheeler_limit.
        if (!(x > cross_section::hill_wheeler_limit) &&
            !(x < cross_section::full_transmission_exponent)) {
          ++work.exponentials;
        }
      }
    }
  }
  return work;
}

}  // namespace bench
