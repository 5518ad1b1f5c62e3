// The nucleus-nucleus potential: its values, the switch of the Coulomb part at the
// radius sum and its limits.

#include "potential/nucleus_potential.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using potential::nucleus_potential;

// e^2 in MeV fm, the single-precision 1.44 widened to double.
constexpr double e_squared = 1.440000057220459;

TEST(NucleusPotential, GivesItsValuesForPairsAndDistances) {
  struct Case {
    double A1, Z1, A2, Z2, r, V;
  };
  // V evaluated from the model's formula in 50-digit arithmetic, with each single-precision
  // constant widened to double, rounded to 17 digits. Agreement to 1e-9 relative (absolute
  // near zero) proves every constant: the nearest wrong one, 1/3 for 0.3333, is off by 1e-5.
  const Case cases[] = {
      {16, 8, 208, 82, 2.0, 3521.83321022876},
      {16, 8, 208, 82, 7.63, 72.840635599239056},
      {16, 8, 208, 82, 10.0, 64.498354302550894},
      {16, 8, 208, 82, 11.63, 76.351732885970381},
      {16, 8, 208, 82, 12.5, 74.24393653678525},
      {16, 8, 208, 82, 15.9, 59.405015990965736},
      {16, 8, 208, 82, 30.0, 31.488001251219485},
      {208, 82, 16, 8, 7.63, 72.840635599239056},
      {208, 82, 16, 8, 11.63, 76.351732885970381},
      {238, 92, 238, 92, 12.0, 907.02128436285476},
      {238, 92, 238, 92, 14.0, 798.71117459105291},
      {238, 92, 238, 92, 16.0, 741.48674148351148},
      {48, 20, 248, 96, 10.5, 204.37236532355796},
      {48, 20, 248, 96, 12.0, 195.14043951440029},
      {80, 34, 208, 82, 11.0, 300.57841422455547},
      {80, 34, 208, 82, 13.0, 285.41583572626437},
      // The lightest pair, whose scan starts at a slightly negative distance.
      {1, 1, 1, 1, -0.1, 76.025355294094393},
      {1, 1, 1, 1, 0.001, 6709234255.801458},
      {1, 1, 1, 1, 0.5, 4.8375676644399106},
      {1, 1, 1, 1, 2.0, 1.112370363131782},
      {48, 20.7, 208.5, 82, 12.0, 179.31726318546928},
      // An uncharged partner: the nuclear part alone, in either order.
      {1, 0, 208, 82, 3.0, -1.1119133211308992},
      {1, 0, 208, 82, 8.0, -1.687434347842512},
      {1, 0, 208, 82, 12.0, -0.0047824643784693116},
      {208, 82, 1, 0, 3.0, -1.1119133211308992},
      {208, 82, 1, 0, 8.0, -1.687434347842512},
      {208, 82, 1, 0, 12.0, -0.0047824643784693116},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.A1 << " " << c.Z1 << " + " << c.A2 << " " << c.Z2 << " at " << c.r << " fm");
    EXPECT_NEAR(nucleus_potential(c.A1, c.Z1, c.A2, c.Z2, c.r), c.V,
                1e-9 * std::fmax(1.0, std::fabs(c.V)));
  }
}

// With 40Ca as partner 2 (A = 2Z) the isospin product is 0 whatever partner 1's charge, so
// the nuclear part does not depend on Z1: V(Z1) - V(0) is the Coulomb part alone.
double coulomb_part_with_calcium(double A1, double Z1, double r) {
  return nucleus_potential(A1, Z1, 40, 20, r) - nucleus_potential(A1, 0, 40, 20, r);
}

TEST(NucleusPotential, CoulombPartIsAChargedSphereInsideTheRadiusSumAndContinuousThere) {
  struct Case {
    double A1, Rc;  // Rc: the radius sum with 40Ca, from the same 50-digit evaluation
  };
  for (const Case& c : {Case{2.5, 4.8809884204228975}, Case{20, 6.9151648968030877},
                        Case{100, 9.4407268633369521}, Case{250, 11.540083162851525}}) {
    for (double Z1 : {1.0, 8.0, 50.0, 100.0}) {
      SCOPED_TRACE(testing::Message() << "A1 " << c.A1 << ", Z1 " << Z1);
      const double at_contact = Z1 * 20 * e_squared / c.Rc;
      // Just inside and just outside the radius sum both forms give the point-charge value.
      for (double r : {c.Rc * (1 - 1e-9), c.Rc * (1 + 1e-9)}) {
        EXPECT_NEAR(coulomb_part_with_calcium(c.A1, Z1, r), at_contact, 1e-8 * at_contact);
      }
      // Inside, a uniform sphere: (3 - (r/Rc)^2) / 2 times the value at contact.
      EXPECT_NEAR(coulomb_part_with_calcium(c.A1, Z1, c.Rc / 2), 1.375 * at_contact,
                  1e-9 * at_contact);
      // Outside, two point charges.
      EXPECT_NEAR(coulomb_part_with_calcium(c.A1, Z1, 2 * c.Rc), at_contact / 2,
                  1e-9 * at_contact);
    }
  }
}

TEST(NucleusPotential, PartnerWithAsManyNeutronsAsProtonsRemovesTheIsospinTerm) {
  // Without the isospin term the nuclear part is the same for every charge of the other
  // partner, so the Coulomb part grows in proportion to it.
  for (double r : {6.0, 9.0, 14.0}) {
    const double per_proton = coulomb_part_with_calcium(208, 1, r);
    for (double Z1 : {60.0, 82.0, 100.0}) {
      EXPECT_NEAR(coulomb_part_with_calcium(208, Z1, r), Z1 * per_proton, 1e-9 * Z1 * per_proton)
          << "Z1 " << Z1 << " at " << r << " fm";
    }
  }
}

TEST(NucleusPotential, TendsToThePointChargeFarOut) {
  // Beyond about 450 fm the Fermi factor overflows and the nuclear part is exactly zero.
  EXPECT_EQ(nucleus_potential(16, 8, 208, 82, 1000.0), (8 * 82 * e_squared) / 1000.0);
  EXPECT_NEAR(nucleus_potential(16, 8, 208, 82, 100.0), (8 * 82 * e_squared) / 100.0, 1e-12);
  for (double r : {1000.0, 5000.0}) {
    EXPECT_EQ(nucleus_potential(1, 0, 208, 82, r), 0.0);
    EXPECT_EQ(nucleus_potential(208, 82, 1, 0, r), 0.0);
  }
}

TEST(NucleusPotential, RepulsionGrowsWithoutBoundTowardsZero) {
  const double near_zero = nucleus_potential(16, 8, 208, 82, 1e-3);
  EXPECT_GT(near_zero, 1e12);
  EXPECT_GT(nucleus_potential(16, 8, 208, 82, 1e-4), 1e3 * near_zero);
  // A slightly negative distance, where the lightest pairs' scan starts, is finite.
  EXPECT_TRUE(std::isfinite(nucleus_potential(1, 1, 1, 1, -0.1)));
}

}  // namespace
