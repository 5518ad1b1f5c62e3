#include "nuclide_table/liquid_drop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

struct HandValue {
  int a;
  int z;
  double mass_excess;  // MeV
};

// Worked out term by term from the formula (a_v, a_s, a_c, a_a, a_p = 15.75, 17.8,
// 0.711, 23.7, 11.18 MeV), independently of the code:
//   Delta = Z*7.28897 + N*8.07132 - [vol - surf - coul - asym + pair]
constexpr HandValue hand_values[] = {
    {1, 0, 8.07132},  // free neutron: no binding
    {1, 1, 7.28897},  // hydrogen atom: no binding
    // 4He (even-even): 30.72058 - [63 - 44.853189 - 0.895804 - 0 + 5.59]
    {4, 2, 7.879573},
    // 14N (odd-odd, pairing negative): 107.52203 - [220.5 - 103.396386 - 12.390140 - 0 - 2.987981]
    {14, 7, 5.796537},
    // 16O (even-even): 122.88232 - [252 - 113.022955 - 15.800990 - 0 + 2.795]
    {16, 8, -3.088735},
    // 17O (odd A, no pairing): 130.95364 - [267.75 - 117.684505 - 15.484885 - 1.394118]
    {17, 8, -2.232853},
    // 208Pb (even-even): 1614.68186 - [3276 - 624.878466 - 797.041058 - 220.592308 + 0.775194]
    {208, 82, -19.581502},
};

TEST(LiquidDrop, MassExcessMatchesHandDerivedValues) {
  for (const HandValue& c : hand_values) {
    SCOPED_TRACE("A=" + std::to_string(c.a) + " Z=" + std::to_string(c.z));
    EXPECT_NEAR(liquid_drop::mass_excess(c.a, c.z), c.mass_excess, 2e-6);
  }
}

TEST(LiquidDrop, SeparationEnergiesRemoveTheRightNucleon) {
  // S_n(17O) = B(17O) - B(16O) = 133.186493 - 125.971055
  EXPECT_NEAR(liquid_drop::neutron_separation_energy(17, 8), 7.215438, 2e-6);
  // S_p(16O) = B(16O) - B(15N) = 125.971055 - 114.298357
  EXPECT_NEAR(liquid_drop::proton_separation_energy(16, 8), 11.672698, 2e-6);
}

TEST(LiquidDrop, RejectsNonexistentNuclides) {
  EXPECT_THROW(liquid_drop::binding_energy(0, 0), std::invalid_argument);
  EXPECT_THROW(liquid_drop::binding_energy(4, 5), std::invalid_argument);
  EXPECT_THROW(liquid_drop::binding_energy(4, -1), std::invalid_argument);
  EXPECT_THROW(liquid_drop::neutron_separation_energy(1, 1), std::invalid_argument);
  EXPECT_THROW(liquid_drop::proton_separation_energy(1, 0), std::invalid_argument);
}

}  // namespace
