// Nuclides and reactions in the notation physicists write.

#include "capture/notation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Each text must parse to the listed A and Z. The cases cover the symbol before or after the mass
// number, a hyphen between them, blanks and a tab around the text, and every case of the symbol's
// letters; "1h" checks that a lower-case h still reads as hydrogen with Z = 1.
TEST(ParseNucleus, ReadsMassNumberAndSymbolInEitherOrderAndAnyCase) {
  struct Case {
    const char* text;
    double A;
    double Z;
  };
  for (const Case& c :
       {Case{"48Ca", 48, 20}, Case{"48ca", 48, 20}, Case{"48CA", 48, 20}, Case{"Ca48", 48, 20},
        Case{"ca-48", 48, 20}, Case{" 248Cm\t", 248, 96}, Case{"1H", 1, 1}, Case{"4He", 4, 2},
        Case{"208Pb", 208, 82}, Case{"238U", 238, 92}, Case{"281Ds", 281, 110}, Case{"1h", 1, 1}}) {
    // Called without a place for the reason, parse_nucleus still answers with something that tests
    // as true and gives A and Z through ->.
    const auto nucleus = capture::parse_nucleus(c.text);
    ASSERT_TRUE(nucleus) << c.text;
    EXPECT_EQ(nucleus->A, c.A) << c.text;
    EXPECT_EQ(nucleus->Z, c.Z) << c.text;
  }
}

// Each refused text must give exactly its message, word for word. The cases cover an unknown
// symbol on either side of the number, a symbol above Ds, a mass number below Z, the neutron, an
// overflowing mass number, and texts of the wrong shape: empty, symbol or number alone, an inner
// blank, a second number, a sign or a fraction.
TEST(ParseNucleus, RejectsWithAReason) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // The neutron is recognised only for mass number 1: "N-01" reads as mass 1 and is the neutron,
  // while "2n" is nitrogen with Z = 7 and fails as a mass number below Z.
  for (
      const Case& c :
      {Case{
           "Xx99",
           "unknown element symbol \"Xx\" in \"Xx99\": symbols run from H (Z = 1) to Ds (Z = 110)"},
       Case{
           "99xx",
           "unknown element symbol \"xx\" in \"99xx\": symbols run from H (Z = 1) to Ds (Z = 110)"},
       Case{"294Og",
            "unknown element symbol \"Og\" in \"294Og\": symbols run from H (Z = 1) to Ds (Z = "
            "110)"},
       Case{"1Ca", "mass number 1 in \"1Ca\" is below the proton number 20 of Ca"},
       // A mass number 1 with n names the neutron, in any case and order, never nitrogen.
       Case{"1n",
            "\"1n\" is the neutron, which has no notation: a reaction here is of two nuclei, "
            "each of at least one proton (the proton is 1H)"},
       Case{"N-01",
            "\"N-01\" is the neutron, which has no notation: a reaction here is of two nuclei, "
            "each of at least one proton (the proton is 1H)"},
       Case{"2n", "mass number 2 in \"2n\" is below the proton number 7 of N"},
       Case{"0H", "mass number 0 in \"0H\" is below the proton number 1 of H"},
       Case{"99999999999Pb", "mass number 99999999999 in \"99999999999Pb\" is too large"},
       Case{"", "\"\" is not a nuclide: write its mass number and element symbol, as in 48Ca"},
       Case{"n", "\"n\" is not a nuclide: write its mass number and element symbol, as in 48Ca"},
       Case{"48", "\"48\" is not a nuclide: write its mass number and element symbol, as in 48Ca"},
       Case{"48 Ca",
            "\"48 Ca\" is not a nuclide: write its mass number and element symbol, as in 48Ca"},
       Case{"48Ca48",
            "\"48Ca48\" is not a nuclide: write its mass number and element symbol, as in 48Ca"},
       Case{"-48Ca",
            "\"-48Ca\" is not a nuclide: write its mass number and element symbol, as in 48Ca"},
       Case{"48.5Ca",
            "\"48.5Ca\" is not a nuclide: write its mass number and element symbol, as in 48Ca"}}) {
    // The reason starts empty, so the comparison below shows that parse_nucleus itself wrote the
    // message through the pointer.
    std::string problem;
    EXPECT_FALSE(capture::parse_nucleus(c.text, &problem)) << c.text;
    EXPECT_EQ(problem, c.problem);
    // A second call without the pointer must refuse too, so asking for the reason does not change
    // the answer.
    EXPECT_FALSE(capture::parse_nucleus(c.text)) << c.text;
  }
}

// Partners may be split by blanks, by a tab, or by '+' with or without blanks around it. The
// symbol-first, hyphenated form and any letter case of each partner also work inside a reaction.
TEST(ParseReaction, SeparatesPartnersByBlanksOrPlus) {
  for (const char* text :
       {"48Ca 248Cm", "48Ca+248Cm", "48ca + 248CM", "  48Ca\t248cm ", "Ca-48 + Cm-248"}) {
    // A2 and Z2 of the result are the target's numbers, and A1 and Z1 are the projectile's.
    const auto reaction = capture::parse_reaction(text);
    ASSERT_TRUE(reaction) << text;
    EXPECT_EQ(reaction->A1, 48) << text;
    EXPECT_EQ(reaction->Z1, 20) << text;
    EXPECT_EQ(reaction->A2, 248) << text;
    EXPECT_EQ(reaction->Z2, 96) << text;
  }
}

// A text that does not split into two partners gets the whole-reaction message. Once it splits,
// the first faulty partner's own nuclide message is given instead. "48Ca 248Cm 1H" shows the split
// is made at the first separator: the target becomes "248Cm 1H", which then fails as a nuclide.
// "48Ca +" likewise leaves an empty target.
TEST(ParseReaction, RejectsWithTheReasonOfTheFaultyPart) {
  const std::string not_a_reaction =
      " is not a reaction: write projectile and target, as in 48Ca 248Cm or 48Ca+248Cm";
  struct Case {
    const char* text;
    std::string problem;
  };
  for (const Case& c :
       {Case{"48Ca", "\"48Ca\"" + not_a_reaction}, Case{"", "\"\"" + not_a_reaction},
        Case{"48Ca + 248Cm + 1H", "\"48Ca + 248Cm + 1H\"" + not_a_reaction},
        Case{"16 8 208 82",
             "\"16\" is not a nuclide: write its mass number and element symbol, as in 48Ca"},
        Case{"48Ca 248Cm 1H",
             "\"248Cm 1H\" is not a nuclide: write its mass number and element symbol, as in 48Ca"},
        Case{"48Ca +",
             "\"\" is not a nuclide: write its mass number and element symbol, as in 48Ca"},
        Case{"Xx99 248Cm",
             "unknown element symbol \"Xx\" in \"Xx99\": symbols run from H (Z = 1) to Ds (Z = "
             "110)"},
        Case{"48Ca 2Cm", "mass number 2 in \"2Cm\" is below the proton number 96 of Cm"}}) {
    std::string problem;
    EXPECT_FALSE(capture::parse_reaction(c.text, &problem)) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
}

// When A and Z are whole and Z has a symbol, as for 1 <= Z <= 110 in these cases, the name is the
// mass number followed by the symbol.
TEST(NucleusName, MassNumberAndElementSymbolForARealNuclide) {
  struct Case {
    double A, Z;
    const char* name;
  };
  for (const Case& c : {Case{16, 8, "16O"}, Case{208, 82, "208Pb"}, Case{1, 1, "1H"},
                        Case{280, 110, "280Ds"}, Case{238, 92, "238U"}}) {
    EXPECT_EQ(capture::nucleus_name(c.A, c.Z), c.name);
  }
}

// Otherwise the name falls back to "A", the mass number, "Z" and the proton number. This holds for
// Z with no symbol (111, 0), for fractional values, and for zero or negative A and Z; fractions
// are kept as written, as in 16.25 and 0.1.
TEST(NucleusName, NumbersWhenThereIsNoSymbolOrTheyAreNotWhole) {
  struct Case {
    double A, Z;
    const char* name;
  };
  for (const Case& c : {Case{16, 8.5, "A16Z8.5"}, Case{16.25, 8, "A16.25Z8"},
                        Case{294, 111, "A294Z111"}, Case{1, 0, "A1Z0"}, Case{0, 8, "A0Z8"},
                        Case{-16, 8, "A-16Z8"}, Case{16, -8, "A16Z-8"}, Case{0.1, 8, "A0.1Z8"}}) {
    EXPECT_EQ(capture::nucleus_name(c.A, c.Z), c.name);
  }
}

// Whatever numbers come in, including NaN, both infinities, -0.0, and huge or tiny magnitudes, the
// name must use only letters, digits, '.', '+' and '-'. That keeps any path separator or blank out
// of it.
TEST(NucleusName, NeverLeavesItsDirectory) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double A : {16.0, -1e300, 1e22, 0.5, -0.0, nan, inf, -inf}) {
    for (const double Z : {8.0, -1e-300, 1e22, nan, inf}) {
      const std::string name = capture::nucleus_name(A, Z);
      SCOPED_TRACE(name);
      EXPECT_EQ(name.find_first_not_of(
                    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.+-"),
                std::string::npos);
      // With no leading dot, the name can never be "." or "..". With no leading dash, a negative A
      // such as -16 must not start the name bare, which agrees with the "A-16Z8" form above.
      EXPECT_NE(name.front(), '.');
      EXPECT_NE(name.front(), '-');
    }
  }
}

}  // namespace
