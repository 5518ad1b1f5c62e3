// The radial scan: the grid points, barrier, pocket and the shallow-pocket stop.

#include "potential/radial_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "potential/nucleus_potential.h"

namespace {

using capture::Barrier;

struct ExpectedScan {
  int points = 0;
  Barrier barrier;
};

// The scan as it is laid down: the counted walk from Rtouch - 2.5 fm in steps of
// 0.1 (s) fm, its points the running sum; the barrier beyond Rtouch, the pocket at or
// inside it.
ExpectedScan scan_by_definition(const capture::Reaction& reaction) {
  constexpr double step = 0.10000000149011612;
  const double Rtouch = 1.2000000476837158 * (std::pow(reaction.A1, 0.33329999446868896) +
                                              std::pow(reaction.A2, 0.33329999446868896));
  const double count = std::trunc((18.600000001490116 - Rtouch) / step);
  ExpectedScan expected;
  expected.points = count > 0 ? static_cast<int>(count) : 0;  // none for a NaN count
  Barrier& s = expected.barrier;
  s.Vpocket = 500;
  double r = Rtouch - 2.5;
  for (int k = 0; k < expected.points; ++k, r += step) {
    const double V =
        potential::nucleus_potential(reaction.A1, reaction.Z1, reaction.A2, reaction.Z2, r);
    if (r > Rtouch && V > s.B0) {
      s.B0 = V;
      s.RB0 = r;
    }
    if (r <= Rtouch && V < s.Vpocket) s.Vpocket = V;
  }
  s.Bcap = s.B0 - s.Vpocket;
  return expected;
}

TEST(RadialScan, FindsBarrierAndPocketOnTheGridOfEachReaction) {
  struct Case {
    const char* name;
    capture::Reaction reaction;
    int points;
    std::optional<double> B0;  // MeV, to within `tolerance`
    double Bcap;               // MeV, to within `tolerance`
    double tolerance;
    bool too_shallow;
  };
  // B0 and Bcap to three decimals as the reference runs print them, the others roughly.
  const std::vector<Case> cases{
      {"16O + 208Pb", {16, 8, 208, 82}, 84, 76.352, 16.486, 5e-4, false},
      {"12C + 12C", {12, 6, 12, 6}, 131, 6.185, 20.009, 5e-4, false},
      {"48Ca + 248Cm", {48, 20, 248, 96}, 67, 199.584, 5.438, 5e-4, false},
      {"80Se + 208Pb", {80, 34, 208, 82}, 63, {}, 0.549, 5e-4, true},
      {"238U + 238U", {238, 92, 238, 92}, 37, 767, 267, 1, false},
      {"1H + 1H", {1, 1, 1, 1}, 161, {}, -0.06, 0.01, true},
      {"n + 208Pb", {1, 0, 208, 82}, 102, 0, 4.10, 0.01, false},
      {"grid beyond 16 fm", {900, 400, 900, 400}, 0, 0, -500, 0, true},
      {"negative mass number", {-16, 8, 208, 82}, 0, 0, -500, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const potential::RadialScan run = potential::radial_scan(c.reaction);
    const ExpectedScan expected = scan_by_definition(c.reaction);

    EXPECT_EQ(expected.points, c.points);
    ASSERT_EQ(run.points.size(), static_cast<std::size_t>(c.points));

    EXPECT_EQ(run.barrier.B0, expected.barrier.B0);
    EXPECT_EQ(run.barrier.RB0, expected.barrier.RB0);
    EXPECT_EQ(run.barrier.Vpocket, expected.barrier.Vpocket);
    EXPECT_EQ(run.barrier.Bcap, expected.barrier.Bcap);
    if (c.B0) {
      EXPECT_NEAR(run.barrier.B0, *c.B0, c.tolerance);
    }
    EXPECT_NEAR(run.barrier.Bcap, c.Bcap, c.tolerance);
    EXPECT_EQ(potential::pocket_too_shallow(run.barrier), c.too_shallow);
  }
}

TEST(RadialScan, BarrierOfOxygenOnLeadLiesOneAndAHalfFermiBeyondTouching) {
  const capture::Reaction reaction{16, 8, 208, 82};
  const double Rtouch = potential::touching_radius(reaction);
  EXPECT_NEAR(Rtouch, 10.13, 0.01);
  const potential::RadialScan run = potential::radial_scan(reaction);
  EXPECT_NEAR(run.barrier.RB0, Rtouch + 1.5, 1e-6);
  EXPECT_NEAR(run.points.front().r, 7.63, 0.005);
  EXPECT_NEAR(run.points.back().r, 15.93, 0.005);
  EXPECT_NEAR(run.barrier.Vpocket, 59.9, 0.05);
}

TEST(RadialScan, UraniumPairKeepsThePocketStartValue) {
  const potential::RadialScan run = potential::radial_scan({238, 92, 238, 92});
  EXPECT_EQ(run.barrier.Vpocket, 500.0);
  // The barrier is the first point beyond Rtouch, where the potential is highest.
  const double Rtouch = potential::touching_radius({238, 92, 238, 92});
  EXPECT_GT(run.barrier.RB0, Rtouch);
  EXPECT_LT(run.barrier.RB0, Rtouch + 0.1);
}

TEST(RadialScan, UnchargedProjectileHasNoBarrier) {
  const potential::RadialScan run = potential::radial_scan({1, 0, 208, 82});
  EXPECT_EQ(run.barrier.B0, 0.0);
  EXPECT_EQ(run.barrier.RB0, 0.0);
  EXPECT_LT(run.barrier.Vpocket, 0.0);
}

TEST(ShallowPocket, OnlyADepthBelowOneMeVStopsTheRun) {
  struct Case {
    double Bcap;
    bool too_shallow;
  };
  for (const Case& c : {Case{1.0, false}, Case{std::nextafter(1.0, 0.0), true}, Case{16.5, false},
                        Case{-0.06, true}, Case{-500, true}}) {
    Barrier scan;
    scan.Bcap = c.Bcap;
    EXPECT_EQ(potential::pocket_too_shallow(scan), c.too_shallow) << c.Bcap;
  }
}

}  // namespace
