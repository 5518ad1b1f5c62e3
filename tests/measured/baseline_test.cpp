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

namespace {

TEST(DeformedTargetBaseline, IsTheSphericalBarrierToTheBitWithoutDeformation) {
  const capture::Reaction reaction{48, 20, 238, 92};
  const capture::SingleBarrier spherical = capture::bass_barrier(reaction);
  for (const double cos_theta : {0.0, 0.3, 1.0}) {
    const capture::SingleBarrier oriented = capture::bass_barrier(reaction, {}, cos_theta);
    EXPECT_EQ(oriented.V, spherical.V);
    EXPECT_EQ(oriented.R, spherical.R);
    EXPECT_EQ(oriented.hw, spherical.hw);
  }
  const auto barriers = capture::oriented_bass_barriers(reaction, {});
  ASSERT_EQ(barriers.size(), static_cast<std::size_t>(capture::target_orientations));
  EXPECT_DOUBLE_EQ(capture::averaged_wong_cross_section(barriers, 190.0),
                   capture::wong_cross_section(spherical, 190.0));
}

TEST(DeformedTargetBaseline, AProlateTargetIsLowAtItsTipsAndRaisesTheTailBelowTheBarrier) {
  // 238U: beta2 = 0.236 in the default table.
  const capture::Reaction reaction{48, 20, 238, 92};
  const capture::NuclideTable::Deformations uranium{0.236, 0.1};
  const capture::SingleBarrier spherical = capture::bass_barrier(reaction);
  const capture::SingleBarrier tip = capture::bass_barrier(reaction, uranium, 1.0);
  const capture::SingleBarrier side = capture::bass_barrier(reaction, uranium, 0.0);
  EXPECT_LT(tip.V, spherical.V - 5.0);
  EXPECT_GT(tip.R, spherical.R + 1.0);
  EXPECT_GT(side.V, spherical.V);
  EXPECT_LT(side.R, spherical.R);
  // With a quadrupole alone the barrier falls from the side (cos theta near 0) to the
  // tip; a hexadecapole bends that path.
  const auto quadrupole = capture::oriented_bass_barriers(reaction, {0.236, 0.0});
  for (std::size_t k = 1; k < quadrupole.size(); ++k) {
    EXPECT_LT(quadrupole[k].V, quadrupole[k - 1].V) << k;
  }
  const auto barriers = capture::oriented_bass_barriers(reaction, uranium);
  // Far below the spherical barrier the tips carry the cross section; far above, the
  // average stays near the spherical one.
  const double below = spherical.V - 8.0, above = spherical.V + 20.0;
  EXPECT_GT(capture::averaged_wong_cross_section(barriers, below),
            1e3 * capture::wong_cross_section(spherical, below));
  EXPECT_NEAR(capture::averaged_wong_cross_section(barriers, above),
              capture::wong_cross_section(spherical, above),
              0.1 * capture::wong_cross_section(spherical, above));
}

}  // namespace
