// The energy loop as it is made fast: sums that leave out the points whose transmission
// is exactly 0 or 1 still give every bit of the full sum, and any number of threads gives
// the bits of one.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "capture/barrier_distribution.h"
#include "capture/energy_grid.h"
#include "capture/transmission.h"
#include "hill_wheeler_formula.h"
#include "parallel/in_order.h"

namespace {

potential::BarrierParameters barrier_of(double Bm, double W1, double hw) {
  potential::BarrierParameters barrier;
  barrier.Bm = Bm;
  barrier.W1 = W1;
  barrier.hw = hw;
  barrier.mu = 30000;
  barrier.RB = 12;
  return barrier;
}

// A distribution 600 MeV wide: most points lie far beyond |x| = 100 on either side.
const potential::BarrierParameters wide = barrier_of(300, 40, 3);
// The worked example: 88 energies, every point within reach of the exponential.
const potential::BarrierParameters narrow = barrier_of(100, 2, 4);

// T(E, L) as the trapezoid rule states it: every used point, in order.
double full_sum(const cross_section::CaptureCalculation& calculation,
                const potential::BarrierParameters& barrier, double E, double Erot) {
  const double dB = cross_section::make_barrier_distribution(barrier.Bm, barrier.W1).dB;
  double T = 0.0;
  for (int j = 0; j < calculation.used_point_count(); ++j) {
    const double D = calculation.used_density(j);
    const double t = cross_section_test::hill_wheeler(calculation.used_point(j), E, Erot, barrier.hw);
    T = T + (D * t) * dB;
    // The used points are the grid points from i = 0 on.
    if (j == 0 || j == cross_section::barrier_grid_intervals) T = T - ((0.5 * D) * t) * dB;
  }
  return T;
}

TEST(EnergyLoop, SkippedPointsLeaveEveryBitOfTheSum) {
  // A negative curvature reverses the order of the exponents: nothing is skipped there.
  for (const auto& barrier : {wide, narrow, barrier_of(300, 40, -3)}) {
    const cross_section::CaptureCalculation calculation(
        barrier, cross_section::make_barrier_distribution(barrier.Bm, barrier.W1));
    const cross_section::EnergyGrid grid = cross_section::make_energy_grid(barrier.Bm, barrier.W1);
    std::int64_t saturated = 0;
    for (std::int64_t k = 0; k < grid.count; k += 7) {
      const double E = cross_section::grid_energy(grid, k);
      cross_section::EnergyResult result;
      calculation.capture_cross_section(E, result);
      for (int L = 0; L < result.wave_count; ++L) {
        const double Erot = calculation.rotational_energy(L);
        const double T = full_sum(calculation, barrier, E, Erot);
        ASSERT_EQ(result.T[static_cast<std::size_t>(L)], T) << "E " << E << ", L " << L;
        for (int j = 0; j < calculation.used_point_count(); ++j) {
          const double t = cross_section_test::hill_wheeler(calculation.used_point(j), E, Erot, barrier.hw);
          saturated += t == 0.0 || t == 1.0 ? 1 : 0;
        }
      }
    }
    if (barrier.Bm == wide.Bm && barrier.hw > 0) {
      EXPECT_GT(saturated, 100000);
    }
  }
}

// Every energy of a barrier's grid, computed on `threads` threads and handed over in order.
std::vector<cross_section::EnergyResult> compute_on(const potential::BarrierParameters& barrier,
                                                   unsigned threads) {
  const cross_section::CaptureCalculation calculation(
      barrier, cross_section::make_barrier_distribution(barrier.Bm, barrier.W1));
  const cross_section::EnergyGrid grid = cross_section::make_energy_grid(barrier.Bm, barrier.W1);
  std::vector<cross_section::EnergyResult> results;
  parallel::run_in_order(
      grid.count, threads, 64,
      [&](std::int64_t k) {
        cross_section::EnergyResult result;
        calculation.capture_cross_section(cross_section::grid_energy(grid, k), result);
        return result;
      },
      [&](std::int64_t, const cross_section::EnergyResult& result) { results.push_back(result); });
  return results;
}

bool same_bits(const std::vector<cross_section::EnergyResult>& a,
               const std::vector<cross_section::EnergyResult>& b) {
  return a.size() == b.size() &&
         std::memcmp(a.data(), b.data(), a.size() * sizeof(cross_section::EnergyResult)) == 0;
}

TEST(EnergyLoop, AnyThreadCountGivesTheBitsOfOneThread) {
  for (const auto& barrier : {wide, narrow}) {
    const auto one = compute_on(barrier, 1);
    ASSERT_GT(one.size(), 80u);
    // More threads than cores, and more energies in flight than the window holds.
    for (const unsigned threads : {2u, 3u, 8u}) {
      EXPECT_TRUE(same_bits(compute_on(barrier, threads), one)) << threads << " threads";
    }
  }
}

}  // namespace
