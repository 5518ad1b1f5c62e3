// The energy loop as it is made fast: sums that leave out the points whose transmission
// is exactly 0 or 1 still give every bit of the full sum, any number of threads writes
// the bytes of one, and a failed write ends the loop with its threads joined.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "capture/barrier_distribution.h"
#include "capture/energy_grid.h"
#include "capture/excitation_function.h"
#include "capture/transmission.h"
#include "support/output_files.h"
#include "support/test_files.h"
#include "textio/io_failure.h"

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
double full_sum(const capture::CaptureCalculation& calculation,
                const potential::BarrierParameters& barrier, double E, double Erot) {
  const double dB = capture::make_barrier_distribution(barrier.Bm, barrier.W1).dB;
  double T = 0.0;
  for (int j = 0; j < calculation.used_point_count(); ++j) {
    const double D = calculation.used_density(j);
    const double t = capture::hill_wheeler(calculation.used_point(j), E, Erot, barrier.hw);
    T = T + (D * t) * dB;
    // The used points are the grid points from i = 0 on.
    if (j == 0 || j == capture::barrier_grid_intervals) T = T - ((0.5 * D) * t) * dB;
  }
  return T;
}

TEST(EnergyLoop, SkippedPointsLeaveEveryBitOfTheSum) {
  // A negative curvature reverses the order of the exponents: nothing is skipped there.
  for (const auto& barrier : {wide, narrow, barrier_of(300, 40, -3)}) {
    const capture::CaptureCalculation calculation(
        barrier, capture::make_barrier_distribution(barrier.Bm, barrier.W1));
    const capture::EnergyGrid grid = capture::make_energy_grid(barrier.Bm, barrier.W1);
    std::int64_t saturated = 0;
    for (std::int64_t k = 0; k < grid.count; k += 7) {
      const double E = capture::grid_energy(grid, k);
      capture::EnergyResult result;
      calculation.capture_cross_section(E, result);
      for (int L = 0; L < result.wave_count; ++L) {
        const double Erot = calculation.rotational_energy(L);
        const double T = full_sum(calculation, barrier, E, Erot);
        ASSERT_EQ(result.T[static_cast<std::size_t>(L)], T) << "E " << E << ", L " << L;
        ASSERT_EQ(calculation.transmission(E, Erot), T) << "E " << E << ", L " << L;
        for (int j = 0; j < calculation.used_point_count(); ++j) {
          const double t = capture::hill_wheeler(calculation.used_point(j), E, Erot, barrier.hw);
          saturated += t == 0.0 || t == 1.0 ? 1 : 0;
        }
      }
    }
    if (barrier.Bm == wide.Bm && barrier.hw > 0) {
      EXPECT_GT(saturated, 100000);
    }
  }
}

// The files of a capture calculation on `threads` threads, one string each.
struct Written {
  std::string console, sigma, transmission, distribution;
  bool operator==(const Written&) const = default;
};

Written compute_on(const potential::BarrierParameters& barrier, unsigned threads) {
  const test_support::OutputFiles files;
  auto console = files.open(textio::console_output_unit, "console");
  auto sigma = files.open(3, "sigma_cap.DAT");
  auto transmission = files.open(11, "T.dat");
  auto distribution = files.open(12, "Bdis.dat");
  capture::compute_excitation_function({16, 8, 208, 82}, barrier,
                                       {console, sigma, transmission, distribution}, threads);
  for (textio::OutputChannel* channel : {&console, &sigma, &transmission, &distribution}) {
    channel->close();
  }
  using test_support::read_file;
  return {read_file(files.path("console")), read_file(files.path("sigma_cap.DAT")),
          read_file(files.path("T.dat")), read_file(files.path("Bdis.dat"))};
}

TEST(EnergyLoop, AnyThreadCountWritesTheBytesOfOneThread) {
  for (const auto& barrier : {wide, narrow}) {
    const Written one = compute_on(barrier, 1);
    ASSERT_GT(one.transmission.size(), 60000u);
    // More threads than cores, and more energies in flight than the window holds.
    for (const unsigned threads : {2u, 3u, 8u}) {
      EXPECT_TRUE(compute_on(barrier, threads) == one) << threads << " threads";
    }
  }
}

TEST(EnergyLoop, AFailedWriteEndsTheLoopWithItsThreadsJoined) {
  // "T.dat" on a full device: the first flush, well inside the loop, fails. A thread
  // left running would end the test program when the loop's threads go away.
  for (const unsigned threads : {1u, 2u, 4u}) {
    const test_support::OutputFiles files;
    auto console = files.open(textio::console_output_unit, "console");
    auto sigma = files.open(3, "sigma_cap.DAT");
    auto transmission = textio::OutputChannel::open_file(11, "/dev/full");
    auto distribution = files.open(12, "Bdis.dat");
    try {
      capture::compute_excitation_function({16, 8, 208, 82}, wide,
                                           {console, sigma, transmission, distribution}, threads);
      ADD_FAILURE() << "no write failure on " << threads << " threads";
    } catch (const textio::IoFailure& failure) {
      EXPECT_EQ(failure.number(), 38);
      EXPECT_EQ(failure.unit(), 11);
    }
  }
}

}  // namespace
