// The energies of the excitation function.

#include "cross_section/energy_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using cross_section::make_energy_grid;

TEST(EnergyGrid, RunsInHalfMeVStepsFromAFewWidthsBelowTheMeanBarrier) {
  const auto grid = make_energy_grid(100, 2);
  // E0 = 100 - 4.5·2 = 91. The steps of 0.5 MeV up to just below 135 give 88 energies, the last 91
  // + 87·0.5 = 134.5.
  EXPECT_EQ(grid.E0, 91.0);
  // 1.15 (s) lies just below 1.15, so 135 is not among the energies.
  EXPECT_EQ(grid.Emax, 1.149999976158142 * 100 + 20);
  EXPECT_EQ(grid.count, 88);
  EXPECT_EQ(cross_section::grid_energy(grid, 87), 134.5);
}

TEST(EnergyGrid, StartIsTruncatedTowardZero) {
  struct Case {
    double Bm, W1, E0;
  };
  // The cases give 8.3 - 9 = -0.7 → 0, 100.9 - 9 = 91.9 → 91, and -20.5 - 4.5 = -25.
  for (const Case& c : {Case{8.3, 2, 0}, Case{100.9, 2, 91}, Case{-20.5, 1, -25}}) {
    EXPECT_EQ(make_energy_grid(c.Bm, c.W1).E0, c.E0) << "Bm " << c.Bm << ", W1 " << c.W1;
  }
}

TEST(EnergyGrid, StartAboveTheTopLeavesTheGridEmpty) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // For Bm = -200 the start is -204.5 → -204, above Emax = 1.15·(-200) + 20 = -210. A NaN Bm fails
  // every comparison, and both give no energies.
  for (const double Bm : {-200.0, nan}) {
    EXPECT_EQ(make_energy_grid(Bm, 1).count, 0) << Bm;
  }
  EXPECT_EQ(make_energy_grid(100, -20).count, 0);  // starts at 190 MeV
}

}  // namespace
