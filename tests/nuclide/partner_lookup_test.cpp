// What the barrier parameters take from the records found for the partners and the
// compound nucleus.

#include "nuclide/partner_lookup.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// When either parameter is negative the result is half the root of the sum of squares, e.g. -0.3,
// -0.4 gives 0.5 * sqrt(0.09 + 0.16) = 0.25; otherwise it is BetaA unchanged.
TEST(EffectiveDeformation, IsBetaAUnlessOneParameterIsNegative) {
  struct Case {
    double BetaA, BetaB, expected;
  };
  for (const Case& c :
       {Case{0.2, -0.1, 0.5 * std::sqrt(0.05)}, Case{-0.2, 0.0, 0.1}, Case{0.2, 0.0, 0.2},
        Case{0.0, 0.3, 0.0}, Case{0.3, 0.4, 0.3}, Case{-0.3, -0.4, 0.25}}) {
    // Double equality within a few ulps, since the square-root cases need not match bit for bit.
    EXPECT_DOUBLE_EQ(nuclide::effective_deformation(c.BetaA, c.BetaB), c.expected)
        << c.BetaA << ", " << c.BetaB;
  }
}

TEST(PartnerData, TakesMassExcessesAndDeformationsOfTheRecordsFound) {
  const nuclide::NuclideRecord oxygen{16, 8, -4.737, 0.1, -0.2};
  const nuclide::NuclideRecord lead{208, 82, -21.749, 0.05, 0};
  const nuclide::NuclideRecord thorium{224, 90, 17.2, 0.3, 0.1};

  // Def1 comes from oxygen's pair 0.1, -0.2 through the effective deformation; Def2 from lead's
  // 0.05, 0 stays 0.05.
  const nuclide::PartnerData found = nuclide::partner_data(oxygen, lead, thorium);
  EXPECT_EQ(found.MassExcess1, -4.737);
  EXPECT_DOUBLE_EQ(found.Def1, 0.5 * std::sqrt(0.05));
  EXPECT_EQ(found.MassExcess2, -21.749);
  EXPECT_EQ(found.Def2, 0.05);
  EXPECT_EQ(found.MassExcessCN, 17.2);

  // Partners and compound missing from the table give zeros.
  const nuclide::PartnerData missing = nuclide::partner_data({}, oxygen, {});
  // A value-initialised record stands for a nuclide not found, so its zeros pass straight through.
  EXPECT_EQ(missing.MassExcess1, 0.0);
  EXPECT_EQ(missing.Def1, 0.0);
  EXPECT_EQ(missing.MassExcess2, -4.737);
  EXPECT_EQ(missing.MassExcessCN, 0.0);
}

TEST(IsNuclide, ComparesTheKeysAsRealsExactly) {
  const nuclide::NuclideRecord lead{208, 82, -21.749, 0, 0};
  EXPECT_TRUE(nuclide::is_nuclide(lead, 208.0, 82.0));
  EXPECT_FALSE(nuclide::is_nuclide(lead, 208.5, 82.0));
  EXPECT_FALSE(nuclide::is_nuclide(lead, 208.0, 82.5));
  // Swapped A and Z must not match.
  EXPECT_FALSE(nuclide::is_nuclide(lead, 82.0, 208.0));
}

}  // namespace
