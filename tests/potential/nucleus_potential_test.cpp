// The nucleus-nucleus potential: its formula, the switch of the Coulomb part at the
// radius sum and its limits.

#include "potential/nucleus_potential.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "potential/potential_formula.h"

namespace {

using potential::nucleus_potential;
namespace formula = potential_test;

struct Pair {
  double A1, Z1, A2, Z2;
};

// Agreement to 1e-9 relative (absolute near zero) proves every constant of the formula:
// the nearest wrong one, 1/3 for 0.3333, is off by 1e-5.
void expect_formula_value(double actual, double expected) {
  EXPECT_NEAR(actual, expected, 1e-9 * std::fmax(1.0, std::fabs(expected)));
}

TEST(NucleusPotential, FollowsItsFormulaForPairsAndDistances) {
  struct Case {
    Pair pair;
    std::vector<double> distances;
  };
  const std::vector<Case> cases{
      {{16, 8, 208, 82}, {2.0, 7.63, 10.0, 11.63, 12.5, 15.9, 30.0}},
      {{208, 82, 16, 8}, {7.63, 11.63}},
      {{238, 92, 238, 92}, {12.0, 14.0, 16.0}},
      {{48, 20, 248, 96}, {10.5, 12.0}},
      {{80, 34, 208, 82}, {11.0, 13.0}},
      {{1, 1, 1, 1}, {-0.1, 1e-3, 0.5, 2.0}},
      {{48, 20.7, 208.5, 82}, {12.0}},
  };
  for (const Case& c : cases) {
    const Pair& p = c.pair;
    for (double r : c.distances) {
      SCOPED_TRACE(testing::Message()
                   << p.A1 << " " << p.Z1 << " + " << p.A2 << " " << p.Z2 << " at " << r << " fm");
      expect_formula_value(nucleus_potential(p.A1, p.Z1, p.A2, p.Z2, r),
                           formula::potential(p.A1, p.Z1, p.A2, p.Z2, r));
    }
  }
}

TEST(NucleusPotential, CoulombPartIsContinuousAtTheRadiusSum) {
  // Partner 2 has A = 2Z, so the nuclear part does not depend on Z1 and is exactly the
  // potential of an uncharged partner 1: potential less nuclear part is the Coulomb part.
  // At r = Rc the sphere form, taken there, rounds to the point-charge value exactly.
  constexpr double A2 = 40, Z2 = 20;
  for (double Z1 = 1; Z1 <= 100; ++Z1) {
    const double A1 = 2.5 * Z1;
    const double Rc = formula::coulomb_radius(A1, A2);
    SCOPED_TRACE(testing::Message() << "Z1 " << Z1);
    for (double r : {std::nextafter(Rc, 0.0), Rc, std::nextafter(Rc, 100.0)}) {
      const double VN = nucleus_potential(A1, 0, A2, Z2, r);
      const double VC =
          r > Rc ? formula::coulomb_outside(Z1, Z2, r) : formula::coulomb_inside(Z1, Z2, Rc, r);
      EXPECT_EQ(nucleus_potential(A1, Z1, A2, Z2, r), VN + VC);
      EXPECT_NEAR(VC, formula::coulomb_outside(Z1, Z2, Rc), 1e-14 * VC);
    }
  }
}

TEST(NucleusPotential, UnchargedPartnerHasNoCoulombPart) {
  for (const Pair& p : {Pair{1, 0, 208, 82}, Pair{208, 82, 1, 0}}) {
    for (double r : {3.0, 8.0, 12.0}) {
      expect_formula_value(
          nucleus_potential(p.A1, p.Z1, p.A2, p.Z2, r),
          formula::nuclear_part(p.A1, p.A2, formula::isospin_product(p.A1, p.Z1, p.A2, p.Z2), r));
    }
    // Far out the nuclear part has vanished too.
    EXPECT_EQ(nucleus_potential(p.A1, p.Z1, p.A2, p.Z2, 1000.0), 0.0);
  }
}

TEST(NucleusPotential, PartnerWithAsManyNeutronsAsProtonsRemovesTheIsospinTerm) {
  // With 40Ca the nuclear part is that of X = 0, whatever the charge of the other partner.
  for (double Z2 : {82.0, 60.0, 100.0}) {
    for (double r : {9.0, 11.0}) {
      const double Rc = formula::coulomb_radius(40, 208);
      const double VC =
          r > Rc ? formula::coulomb_outside(20, Z2, r) : formula::coulomb_inside(20, Z2, Rc, r);
      expect_formula_value(nucleus_potential(40, 20, 208, Z2, r),
                           formula::nuclear_part(40, 208, 0.0, r) + VC);
    }
  }
}

TEST(NucleusPotential, TendsToThePointChargeFarOut) {
  // Beyond about 450 fm the Fermi factor overflows and the nuclear part is exactly zero.
  EXPECT_EQ(nucleus_potential(16, 8, 208, 82, 1000.0), (8 * 82 * 1.440000057220459) / 1000.0);
  EXPECT_NEAR(nucleus_potential(16, 8, 208, 82, 100.0), (8 * 82 * 1.440000057220459) / 100.0,
              1e-12);
}

TEST(NucleusPotential, RepulsionGrowsWithoutBoundTowardsZero) {
  const double near_zero = nucleus_potential(16, 8, 208, 82, 1e-3);
  EXPECT_GT(near_zero, 1e12);
  EXPECT_GT(nucleus_potential(16, 8, 208, 82, 1e-4), 1e3 * near_zero);
  // A slightly negative distance, where the lightest pairs' scan starts, is finite.
  EXPECT_TRUE(std::isfinite(nucleus_potential(1, 1, 1, 1, -0.1)));
}

}  // namespace
