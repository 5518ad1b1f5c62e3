// Names of reaction directories: readable for real nuclides, safe for anything typed.

#include "batch/reaction_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using batch::partner_name;

TEST(PartnerName, MassNumberAndElementSymbolForARealNuclide) {
  struct Case {
    double A, Z;
    const char* name;
  };
  for (const Case& c : {Case{16, 8, "16O"}, Case{208, 82, "208Pb"}, Case{1, 1, "1H"},
                        Case{280, 110, "280Ds"}, Case{238, 92, "238U"}}) {
    EXPECT_EQ(partner_name(c.A, c.Z), c.name);
  }
}

TEST(PartnerName, NumbersWhenThereIsNoSymbolOrTheyAreNotWhole) {
  struct Case {
    double A, Z;
    const char* name;
  };
  for (const Case& c : {Case{16, 8.5, "A16Z8.5"}, Case{16.25, 8, "A16.25Z8"},
                        Case{294, 111, "A294Z111"}, Case{1, 0, "A1Z0"}, Case{0, 8, "A0Z8"},
                        Case{-16, 8, "A-16Z8"}, Case{16, -8, "A16Z-8"}, Case{0.1, 8, "A0.1Z8"}}) {
    EXPECT_EQ(partner_name(c.A, c.Z), c.name);
  }
}

TEST(PartnerName, NeverLeavesItsDirectory) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double A : {16.0, -1e300, 1e22, 0.5, -0.0, nan, inf, -inf}) {
    for (const double Z : {8.0, -1e-300, 1e22, nan, inf}) {
      const std::string name = partner_name(A, Z);
      SCOPED_TRACE(name);
      EXPECT_EQ(name.find_first_not_of(
                    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.+-"),
                std::string::npos);
      EXPECT_NE(name.front(), '.');
      EXPECT_NE(name.front(), '-');
    }
  }
}

TEST(ReactionName, JoinsThePartners) {
  EXPECT_EQ(batch::reaction_name({16, 8, 208, 82}), "16O_208Pb");
  EXPECT_EQ(batch::reaction_name({48, 20, 248, 96.5}), "48Ca_A248Z96.5");
}

TEST(DistinctNames, SuffixesRepeatsInOrder) {
  EXPECT_EQ(batch::distinct_names({"16O_208Pb", "12C_12C", "16O_208Pb", "16O_208Pb", "12C_12C"}),
            (std::vector<std::string>{"16O_208Pb", "12C_12C", "16O_208Pb_2", "16O_208Pb_3",
                                      "12C_12C_2"}));
}

}  // namespace
