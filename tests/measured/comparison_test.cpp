#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "capture/comparison.h"

#include "capture/compute.h"
#include "capture/energies.h"
#include "support/program_run.h"

namespace {

// A computed curve whose log10 sigma is linear in E: 10 to 20 MeV in steps of 0.5 MeV,
// sigma = 10^(0.1 E) mb, so that interpolation is exact.
struct Curve {
  std::vector<double> E, sigma;
  explicit Curve(double slope = 0.1) {
    for (int k = 0; k <= 20; ++k) {
      E.push_back(10.0 + 0.5 * k);
      sigma.push_back(std::pow(10.0, slope * E.back()));
    }
  }
};

// A measured point lying `r` decades below the curve of slope 0.1.
capture::MeasuredPoint below_curve(double E, double r, double dsigma = std::nan("")) {
  return {E, std::pow(10.0, 0.1 * E - r), dsigma};
}

capture::Measurement measured(std::vector<capture::MeasuredPoint> points) {
  capture::Measurement measurement;
  measurement.points = std::move(points);
  return measurement;
}

TEST(Comparison, TwoPointsGiveTheirStatisticsShiftAndChiSquare) {
  const Curve curve;
  // One point below Bm = 15 MeV, r = 0.2, one above, r = -0.1, with an uncertainty.
  const capture::Comparison comparison =
      capture::compare(curve.E, curve.sigma, 15.0,
                       measured({below_curve(12.25, 0.2), below_curve(17.0, -0.1, 5.0)}));
  ASSERT_EQ(comparison.points.size(), 2u);
  EXPECT_EQ(comparison.used, 2);
  EXPECT_EQ(comparison.left_out, 0);
  EXPECT_NEAR(comparison.points[0].r, 0.2, 1e-12);
  EXPECT_NEAR(comparison.points[0].sigma, std::pow(10.0, 1.225), 1e-9);
  EXPECT_EQ(comparison.below.count, 1);
  EXPECT_NEAR(comparison.below.mean, 0.2, 1e-12);
  EXPECT_NEAR(comparison.below.rms, 0.2, 1e-12);
  EXPECT_EQ(comparison.above.count, 1);
  EXPECT_NEAR(comparison.above.mean, -0.1, 1e-12);
  EXPECT_NEAR(comparison.above.rms, 0.1, 1e-12);
  // Neither point lies within 1.5 MeV of Bm, so both fix the shift: the residuals
  // 0.2 - 0.1 dE and -0.1 - 0.1 dE have their least squares at dE = +0.5 MeV.
  ASSERT_TRUE(comparison.shift);
  EXPECT_NEAR(*comparison.shift, 0.5, 1e-12);
  // Only the second point has an uncertainty: ((10^1.7 - 10^1.8) / 5)^2.
  EXPECT_EQ(comparison.chi2_count, 1);
  EXPECT_NEAR(comparison.chi2, std::pow((std::pow(10.0, 1.7) - std::pow(10.0, 1.8)) / 5.0, 2),
              1e-9);
}

TEST(Comparison, PointsOffTheUsableGridAreLeftOutAndCounted) {
  Curve curve;
  curve.sigma[0] = 0.0;  // 10 MeV: the interval to 10.5 MeV has no logarithm
  const capture::Comparison comparison = capture::compare(
      curve.E, curve.sigma, 15.0,
      measured({below_curve(9.9, 0.0), below_curve(10.2, 0.0), below_curve(20.01, 0.0),
                {14.0, 0.0, std::nan("")}, below_curve(20.0, 0.3), below_curve(14.0, -0.3)}));
  using capture::PointUse;
  const std::vector<PointUse> uses = {PointUse::OutsideGrid, PointUse::NotPositive,
                                      PointUse::OutsideGrid, PointUse::NotPositive,
                                      PointUse::Used,        PointUse::Used};
  for (std::size_t k = 0; k < uses.size(); ++k) EXPECT_EQ(comparison.points[k].use, uses[k]) << k;
  EXPECT_TRUE(std::isnan(comparison.points[0].r));
  EXPECT_EQ(comparison.used, 2);
  EXPECT_EQ(comparison.left_out, 4);
  EXPECT_NEAR(comparison.above.mean, 0.3, 1e-12);  // the last grid energy is usable
  EXPECT_NEAR(comparison.below.mean, -0.3, 1e-12);
  EXPECT_TRUE(std::isnan(comparison.chi2));
}

TEST(Comparison, TheShiftFollowsThePointsNearTheBarrierWithinTheGrid) {
  const Curve curve;
  // Three points within 10 % of Bm = 15 MeV, all 0.1 decade above the curve, decide the
  // shift: the curve moves down by 1 MeV. The far point, 1 decade below it, does not count.
  const capture::Comparison near = capture::compare(
      curve.E, curve.sigma, 15.0,
      measured({below_curve(14.0, -0.1), below_curve(15.0, -0.1), below_curve(16.5, -0.1),
                below_curve(11.0, 1.0)}));
  ASSERT_TRUE(near.shift);
  EXPECT_NEAR(*near.shift, -1.0, 1e-12);
  // Two points near the barrier are too few: all four count, and their best shift
  // (-0.1 - 0.1 dE three times, 1 - 0.1 dE once: dE = 1.75 MeV) would take 11 MeV
  // below the grid beyond dE = 1 MeV, which is as far as it may go.
  const capture::Comparison few = capture::compare(
      curve.E, curve.sigma, 15.0,
      measured({below_curve(14.0, -0.1), below_curve(15.0, -0.1), below_curve(18.0, -0.1),
                below_curve(11.0, 1.0)}));
  ASSERT_TRUE(few.shift);
  EXPECT_NEAR(*few.shift, 1.0, 1e-12);
  // A flat curve fits every shift alike: the smallest that keeps 12 MeV on the grid,
  // -8 MeV, wins.
  const Curve flat(0.0);
  const capture::Comparison tie = capture::compare(flat.E, flat.sigma, 15.0,
                                                   measured({{12.0, 1.0, std::nan("")}}));
  ASSERT_TRUE(tie.shift);
  EXPECT_NEAR(*tie.shift, -8.0, 1e-12);
  // No computed energies: nothing to compare, no shift.
  const capture::Comparison none = capture::compare({}, {}, 15.0, measured({{12.0, 1.0, 0.1}}));
  EXPECT_EQ(none.left_out, 1);
  EXPECT_FALSE(none.shift);
  EXPECT_EQ(none.below.count, 0);
  EXPECT_TRUE(std::isnan(none.below.mean));
}

// A result against points below, on and beyond its grid: each computed at its energy,
// with the bits compute gives there; none left out for lying off the grid.
TEST(ResultComparison, ComputesEveryMeasuredEnergy) {
  const capture::NuclideTable table =
      capture::NuclideTable::from_text(test_support::reference_table(), "WS4_Beta4.txt");
  const capture::Result result = capture::compute({16, 8, 208, 82}, table);
  const double first = result.energies.front().E, last = result.energies.back().E;
  const std::vector<double> E = {first - 4.1, first + 3.0, last + 0.3, last + 40.0};
  const capture::Comparison comparison =
      capture::compare(result, measured({{E[0], 1e-6, 1e-6}, {E[1], 1.0, 0.1},
                                         {E[2], 1000.0, 100.0}, {E[3], 1000.0, 100.0}}));
  const std::vector<capture::EnergyPoint> exact = capture::cross_sections_at(result.barrier, E);
  EXPECT_EQ(comparison.used, 4);
  EXPECT_EQ(comparison.left_out, 0);
  for (std::size_t k = 0; k < E.size(); ++k) {
    EXPECT_EQ(comparison.points[k].use, capture::PointUse::Used);
    EXPECT_EQ(comparison.points[k].sigma, exact[k].sigma) << E[k];
  }
  EXPECT_EQ(comparison.points[1].sigma, result.energies[6].sigma);
  // The curve reaches 15 MeV beyond the points: a shift is found.
  EXPECT_TRUE(comparison.shift);

  // A measured cross section of 0 has no logarithm; a shallow pocket has no cross section.
  const capture::Comparison zero = capture::compare(result, measured({{70.0, 0.0, 0.1}}));
  EXPECT_EQ(zero.points[0].use, capture::PointUse::NotPositive);
  const capture::Result shallow = capture::compute({80, 34, 208, 82}, table);
  ASSERT_EQ(shallow.end, capture::End::ShallowPocket);
  const capture::Comparison none = capture::compare(shallow, measured({{200.0, 1.0, 0.1}}));
  EXPECT_EQ(none.points[0].use, capture::PointUse::ShallowPocket);
  EXPECT_EQ(none.left_out, 1);
}

// The shift is searched on the result's curve continued only where a shift moves the
// points that fix it, and no further than a computation's grid may reach: a far point
// beside three near the barrier changes nothing of the shift, and among the points that
// fix it, one beyond that reach leaves no shift.
TEST(ResultComparison, ContinuesTheCurveOnlyWhereTheShiftMovesItsPoints) {
  const capture::NuclideTable table =
      capture::NuclideTable::from_text(test_support::reference_table(), "WS4_Beta4.txt");
  const capture::Result result = capture::compute({16, 8, 208, 82}, table);
  const double Bm = result.barrier.Bm, last = result.energies.back().E;
  const std::vector<capture::MeasuredPoint> near = {
      {Bm - 2.0, 1.0, 0.1}, {Bm, 20.0, 2.0}, {Bm + 2.0, 100.0, 10.0}};
  const capture::Comparison alone = capture::compare(result, measured(near));
  ASSERT_TRUE(alone.shift);
  std::vector<capture::MeasuredPoint> with_far = near;
  with_far.push_back({last + 20000.0, 1000.0, 100.0});
  const capture::Comparison beside = capture::compare(result, measured(with_far));
  EXPECT_EQ(beside.shift, alone.shift);
  EXPECT_EQ(beside.points[3].use, capture::PointUse::Used);
  EXPECT_EQ(beside.points[3].sigma,
            capture::cross_sections_at(result.barrier, std::vector{last + 20000.0})[0].sigma);

  const double reach = capture::max_energy_count * 0.5;  // MeV, in the grid's steps
  for (const auto& [far, shifted] :
       {std::pair{last + reach - 100.0, true}, std::pair{last + reach + 100.0, false}}) {
    const capture::Comparison few =
        capture::compare(result, measured({{last + 40.0, 1000.0, 100.0}, {far, 1000.0, 100.0}}));
    EXPECT_EQ(few.used, 2);
    EXPECT_EQ(few.shift.has_value(), shifted) << far;
  }
}

// The energies the shift is searched on carry it: the result's own curve computed on
// them gives the shift the result's comparison gives, so another model's curve on them
// is searched as far. They hold the result's energies and continue them around the
// points that fix the shift, not to a far point beside them; a shallow pocket has none.
TEST(ResultComparison, ShiftSearchEnergiesCarryTheResultsShift) {
  const capture::NuclideTable table =
      capture::NuclideTable::from_text(test_support::reference_table(), "WS4_Beta4.txt");
  const capture::Result result = capture::compute({16, 8, 208, 82}, table);
  const double Bm = result.barrier.Bm, last = result.energies.back().E;
  const capture::Measurement points = measured(
      {{Bm - 3.0, 0.1, 0.01}, {Bm, 30.0, 3.0}, {Bm + 3.0, 200.0, 20.0}, {last + 300.0, 1e3, 1e2}});
  const std::vector<double> E = capture::shift_search_energies(result, points);
  ASSERT_GT(E.size(), result.energies.size());
  for (std::size_t k = 1; k < E.size(); ++k) ASSERT_LT(E[k - 1], E[k]);
  for (const capture::EnergyPoint& point : result.energies) {
    EXPECT_TRUE(std::binary_search(E.begin(), E.end(), point.E)) << point.E;
  }
  EXPECT_LT(E.front(), Bm - 3.0 - 15.0);
  EXPECT_LT(E.back(), last + 300.0);

  std::vector<double> sigma;
  for (const capture::EnergyPoint& point : capture::cross_sections_at(result.barrier, E)) {
    sigma.push_back(point.sigma);
  }
  const capture::Comparison own = capture::compare(E, sigma, Bm, points);
  const capture::Comparison theirs = capture::compare(result, points);
  ASSERT_TRUE(theirs.shift);
  EXPECT_EQ(own.shift, theirs.shift);

  const capture::Result shallow = capture::compute({80, 34, 208, 82}, table);
  EXPECT_TRUE(capture::shift_search_energies(shallow, points).empty());
}

}  // namespace
