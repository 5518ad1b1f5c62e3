// The distribution of barrier heights and its 201-point grid.

#include "cross_section/barrier_distribution.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cross_section/transmission.h"

namespace {

using cross_section::barrier_density;
using cross_section::barrier_grid_point;
using cross_section::make_barrier_distribution;

// The grid points that take part in the transmission integral.
int used_points(double Bm, double W1) {
  // Only Bm and W1 are set; the count is of the distribution points that CaptureCalculation keeps.
  capture::Barrier barrier;
  barrier.Bm = Bm;
  barrier.W1 = W1;
  return static_cast<int>(
      cross_section::CaptureCalculation(barrier, make_barrier_distribution(Bm, W1)).distribution().size());
}

// With W1 = 2, w = 3 and u = 6. N = 2 / (9 sqrt(pi)). Bmin = 100 - 5·3 = 85, Bmax = 100 + 5·6 =
// 130, and dB = 45 / 200 = 0.225. Point 100 = 85 + 100·0.225 = 107.5.
TEST(BarrierDistribution, WorkedExampleOfAWidthOfTwo) {
  const auto d = make_barrier_distribution(100, 2);
  EXPECT_EQ(d.w, 3.0);
  EXPECT_EQ(d.u, 6.0);
  EXPECT_EQ(d.N, 2 / (9 * 1.7724538083103871));
  EXPECT_NEAR(d.N, 0.1253755, 1e-7);
  EXPECT_EQ(d.Bmin, 85.0);
  EXPECT_EQ(d.Bmax, 130.0);
  EXPECT_EQ(d.dB, 0.225);
  EXPECT_EQ(barrier_grid_point(d, 0), 85.0);
  EXPECT_EQ(barrier_grid_point(d, 100), 107.5);
  EXPECT_EQ(barrier_grid_point(d, 200), 130.0);
  EXPECT_EQ(used_points(100, 2), 201);
}

TEST(BarrierDistribution, DensityIsNarrowBelowTheMeanAndTwiceAsWideAbove) {
  const auto d = make_barrier_distribution(100, 2);
  const double N = d.N;
  struct Case {
    double B, density;
  };
  // Below the mean the width is w = 3: B = 97 gives exp(-1), B = 99 gives exp(-1/9). Above it the
  // width is u = 6: B = 106 gives exp(-1), B = 101 gives exp(-1/36). Both ends lie five widths
  // out, exp(-25).
  for (const Case& c : {Case{100, N}, Case{97, std::exp(-1.0) * N}, Case{106, std::exp(-1.0) * N},
                        Case{99, std::exp(1 / -9.0) * N}, Case{101, std::exp(1 / -36.0) * N},
                        Case{85, std::exp(-25.0) * N}, Case{130, std::exp(-25.0) * N}}) {
    EXPECT_EQ(barrier_density(d, c.B), c.density) << "B " << c.B;
  }
  EXPECT_NEAR(barrier_density(d, 85), 1.74e-12, 0.005e-12);
}

// Here point 200 rounds past Bmax and is dropped, leaving 200 points.
TEST(BarrierDistribution, LastPointRoundedBeyondTheTopIsLeftOut) {
  const auto d = make_barrier_distribution(74.18, 2.67);
  ASSERT_GT(barrier_grid_point(d, 200), d.Bmax);
  EXPECT_FALSE(cross_section::barrier_point_in_range(d, barrier_grid_point(d, 200)));
  EXPECT_EQ(used_points(74.18, 2.67), 200);
}

TEST(BarrierDistribution, NegativeWidthLeavesNoPointInRange) {
  // A width of -2 puts Bmin above Bmax, so no grid point falls in range.
  const auto d = make_barrier_distribution(100, -2);
  EXPECT_GT(d.Bmin, d.Bmax);
  EXPECT_EQ(used_points(100, -2), 0);
}

TEST(BarrierDistribution, ZeroWidthPutsEveryPointOnTheMeanWithNoDensity) {
  // With dB = 0 all 201 points sit at 100. The density is NaN there, yet every point is still
  // counted.
  const auto d = make_barrier_distribution(100, 0);
  EXPECT_EQ(d.dB, 0.0);
  EXPECT_EQ(barrier_grid_point(d, 200), 100.0);
  EXPECT_TRUE(std::isnan(barrier_density(d, 100)));
  EXPECT_EQ(used_points(100, 0), 201);
}

}  // namespace
