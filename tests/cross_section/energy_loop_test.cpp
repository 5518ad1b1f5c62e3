// The energy loop as it is made fast: sums that leave out the points whose transmission
// is exactly 0 or 1 still give every bit of the full sum, and any number of threads gives
// the bits of one.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "cross_section/barrier_distribution.h"
#include "cross_section/energy_grid.h"
#include "cross_section/transmission.h"
#include "hill_wheeler_formula.h"
#include "parallel/in_order.h"

namespace {

capture::Barrier barrier_of(double Bm, double W1, double hw) {
  capture::Barrier barrier;
  barrier.Bm = Bm;
  barrier.W1 = W1;
  barrier.hw = hw;
  barrier.mu = 30000;
  barrier.RB = 12;
  return barrier;
}

// A distribution 600 MeV wide: most points lie far beyond |x| = 100 on either side.
const capture::Barrier wide = barrier_of(300, 40, 3);
// The worked example: 88 energies, every point within reach of the exponential.
const capture::Barrier narrow = barrier_of(100, 2, 4);
// Barriers as reactions give them, a steep one whose exponents outrun the stepped
// exponentials, and a negative curvature, which reverses the order of the exponents:
// nothing is skipped there.
const capture::Barrier barriers[] = {
    wide, narrow, barrier_of(60.5, 1.9, 4.6), barrier_of(205.3, 6.2, 5.1),
    barrier_of(8.7, 0.4, 2.2), barrier_of(100, 2, 0.01), barrier_of(300, 40, -3)};

// Each case on each instruction set of this machine.
std::vector<cross_section::LaneInstructions> instruction_sets() {
  std::vector<cross_section::LaneInstructions> sets{cross_section::LaneInstructions::baseline};
  cross_section::use_lane_instructions(cross_section::LaneInstructions::best);
  if (cross_section::lane_instructions() != cross_section::LaneInstructions::baseline) {
    sets.push_back(cross_section::lane_instructions());
  }
  return sets;
}

// T(E, L) as the trapezoid rule states it: every used point, in order.
double full_sum(const std::vector<capture::DistributionPoint>& points,
                const capture::Barrier& barrier, double E, double Erot) {
  const double dB = cross_section::make_barrier_distribution(barrier.Bm, barrier.W1).dB;
  double T = 0.0;
  for (std::size_t j = 0; j < points.size(); ++j) {
    const double D = points[j].D;
    const double t = cross_section_test::hill_wheeler(points[j].B, E, Erot, barrier.hw);
    T = T + (D * t) * dB;
    // The used points are the grid points from i = 0 on.
    if (j == 0 || j == cross_section::barrier_grid_intervals) T = T - ((0.5 * D) * t) * dB;
  }
  return T;
}

TEST(EnergyLoop, SkippedPointsLeaveEveryBitOfTheSum) {
  for (const auto instructions : instruction_sets()) {
    cross_section::use_lane_instructions(instructions);
    for (const auto& barrier : barriers) {
      const cross_section::CaptureCalculation calculation(
          barrier, cross_section::make_barrier_distribution(barrier.Bm, barrier.W1));
      const std::vector<capture::DistributionPoint> points = calculation.distribution();
      const cross_section::EnergyGrid grid = cross_section::make_energy_grid(barrier.Bm, barrier.W1);
      std::int64_t saturated = 0;
      for (std::int64_t k = 0; k < grid.count; k += 3) {
        const double E = cross_section::grid_energy(grid, k);
        capture::EnergyPoint result;
        calculation.capture_cross_section(E, result);
        for (int L = 0; L < result.wave_count; ++L) {
          const double Erot = calculation.rotational_energy(L);
          const double T = full_sum(points, barrier, E, Erot);
          ASSERT_EQ(result.T[static_cast<std::size_t>(L)], T)
              << "Bm " << barrier.Bm << ", hw " << barrier.hw << ", E " << E << ", L " << L;
          for (const capture::DistributionPoint& point : points) {
            const double t = cross_section_test::hill_wheeler(point.B, E, Erot, barrier.hw);
            saturated += t == 0.0 || t == 1.0 ? 1 : 0;
          }
        }
        // The wave that ends the sum falls below the floor, as a full sum gives it.
        if (result.wave_count <= cross_section::max_partial_wave && result.wave_count > 10) {
          const double Erot = calculation.rotational_energy(result.wave_count);
          EXPECT_LT(full_sum(points, barrier, E, Erot), 1e-8) << "E " << E;
        }
      }
      if (barrier.Bm == wide.Bm && barrier.hw > 0) {
        EXPECT_GT(saturated, 100000);
      }
    }
  }
  cross_section::use_lane_instructions(cross_section::LaneInstructions::best);
}

// Every energy of a barrier's grid, computed on `threads` threads and handed over in order.
std::vector<capture::EnergyPoint> compute_on(const capture::Barrier& barrier,
                                                   unsigned threads) {
  const cross_section::CaptureCalculation calculation(
      barrier, cross_section::make_barrier_distribution(barrier.Bm, barrier.W1));
  const cross_section::EnergyGrid grid = cross_section::make_energy_grid(barrier.Bm, barrier.W1);
  std::vector<capture::EnergyPoint> results;
  parallel::run_in_order(
      grid.count, threads, 64,
      [&](std::int64_t k) {
        capture::EnergyPoint result;
        calculation.capture_cross_section(cross_section::grid_energy(grid, k), result);
        return result;
      },
      [&](std::int64_t, const capture::EnergyPoint& result) { results.push_back(result); });
  return results;
}

// Field by field: the padding of a struct holds no value.
bool same_bits(const std::vector<capture::EnergyPoint>& a,
               const std::vector<capture::EnergyPoint>& b) {
  if (a.size() != b.size()) return false;
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (bits(a[k].E) != bits(b[k].E) || bits(a[k].sigma) != bits(b[k].sigma) ||
        a[k].wave_count != b[k].wave_count ||
        std::memcmp(a[k].T.data(), b[k].T.data(), sizeof a[k].T) != 0) {
      return false;
    }
  }
  return true;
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
