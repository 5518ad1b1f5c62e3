#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "capture/baseline.h"

namespace {

// The values published with the baseline's data for 40Ca + 40Ca.
TEST(Baseline, BassBarrierAndWongCrossSectionOf40CaOn40Ca) {
  const capture::SingleBarrier barrier = capture::bass_barrier({40, 20, 40, 20});
  EXPECT_NEAR(barrier.V, 54.79, 0.005);
  EXPECT_NEAR(barrier.R, 9.70, 0.005);
  EXPECT_NEAR(barrier.hw, 3.51, 0.005);
  EXPECT_NEAR(capture::wong_cross_section(barrier, 64.6), 448.6, 0.05);
}

TEST(Baseline, WongFormulaFarFromTheBarrier) {
  const capture::SingleBarrier barrier{50.0, 10.0, 4.0};
  // Far above, pi R^2 (1 - V/E) in fm^2, without overflow of the exponential.
  EXPECT_NEAR(capture::wong_cross_section(barrier, 5000.0),
              10.0 * std::numbers::pi * 100.0 * (1.0 - 50.0 / 5000.0), 1e-9);
  // Far below, the tail (hw R^2 / 2E) exp(2 pi (E - V) / hw), still above 0.
  const double below = capture::wong_cross_section(barrier, 20.0);
  EXPECT_GT(below, 0.0);
  EXPECT_NEAR(below / (10.0 * 4.0 * 100.0 / 40.0 * std::exp(2.0 * std::numbers::pi * -30.0 / 4.0)),
              1.0, 1e-12);
}

}  // namespace
