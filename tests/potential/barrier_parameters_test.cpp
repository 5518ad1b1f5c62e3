// The barrier parameters: effective radius, mean barrier, width with its light-partner
// override, and the two curvature energies.

#include "potential/barrier_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "nuclide/nuclide_table.h"
#include "nuclide/partner_lookup.h"
#include "potential/nucleus_potential.h"
#include "potential/radial_scan.h"

namespace {

using nuclide::NeighbourDifferenceGrid;
using nuclide::PartnerData;
using capture::Barrier;
using capture::Reaction;

// The widened single-precision constants of the width and the override.
constexpr double base_width = 0.6299999952316284;
constexpr double width_slope = 0.014999999664723873;

void expect_formula_value(double actual, double expected) {
  EXPECT_NEAR(actual, expected, 1e-9 * std::fmax(1.0, std::fabs(expected)));
}

Barrier scan(const Reaction& reaction) { return potential::radial_scan(reaction).barrier; }

Barrier parameters(const Reaction& reaction, const Barrier& scan,
                             const PartnerData& partners,
                             const NeighbourDifferenceGrid& differences) {
  return potential::barrier_parameters(reaction, scan, potential::effective_barrier_radius(scan),
                                       partners, differences);
}

// The width before the light-partner override, from its formula.
double width_by_formula(const Reaction& x, double Bm, double Qvalue, const PartnerData& partners,
                        const NeighbourDifferenceGrid& differences) {
  const auto grid_term = [&differences](double A, double Z) {
    const double I = ((A - Z) - Z) / A;
    return I * I * differences.at(static_cast<int>(Z), static_cast<int>(A - Z));
  };
  const double Sgrid = grid_term(x.A1, x.Z1) + grid_term(x.A2, x.Z2);
  const double t1 = std::pow(x.A1, 0.33333298563957214);
  const double t2 = std::pow(x.A2, 0.33333298563957214);
  const double Sdef = std::fabs(partners.Def1) * t1 + std::fabs(partners.Def2) * t2;
  const double d1 = ((t1 * partners.Def1) * partners.Def1) / 12.566370010375977;
  const double d2 = ((t2 * partners.Def2) * partners.Def2) / 12.566370010375977;
  const double e = (Qvalue + Bm) / 33;
  const double Wd = std::sqrt((d1 * d1 + d2 * d2) + e * e);
  const double Nc = ((x.A1 + x.A2) - x.Z1) - x.Z2;
  return ((Sdef + 1) * base_width - Sgrid / std::pow(Nc, 0.3333333134651184)) +
         Wd * (width_slope * Bm);
}

// Made-up partner data and neighbour differences, so that every term of the width counts.
class BarrierParametersTest : public testing::Test {
 protected:
  void SetUp() override {
    differences->at(8, 8) = 4.0;
    differences->at(20, 28) = 2.5;
    differences->at(82, 126) = -1.5;
  }
  const PartnerData partners{-4.737, -0.12, -21.749, -0.05, 17.2};
  std::unique_ptr<NeighbourDifferenceGrid> differences =
      std::make_unique<NeighbourDifferenceGrid>();
};

TEST_F(BarrierParametersTest, OxygenOnLeadFollowsTheFormulas) {
  const Reaction reaction{16, 8, 208, 82};
  const Barrier s = scan(reaction);
  const Barrier p = parameters(reaction, s, partners, *differences);

  // The scan's numbers are kept, and E* is formed from them.
  EXPECT_EQ(p.B0, s.B0);
  EXPECT_EQ(p.RB0, s.RB0);
  EXPECT_EQ(p.Vpocket, s.Vpocket);
  EXPECT_EQ(p.Bcap, s.Bcap);
  EXPECT_EQ(p.Estar, s.B0 + p.Qvalue);
  expect_formula_value(p.RB, s.RB0 * ((std::erf(std::sqrt(s.Bcap * 0.5) - 1) + 1) * 0.5));
  EXPECT_NEAR(s.RB0 - p.RB, 0.05, 0.01);
  EXPECT_EQ(p.Qvalue, (-4.737 + -21.749) - 17.2);
  EXPECT_EQ(p.mu, ((16.0 * 208.0) / 224.0) * 931.5);

  const double charge_term = std::pow(90.0, 0.3333300054073334);
  expect_formula_value(
      p.Bm, s.B0 - (0.10000000149011612 * charge_term) * (charge_term * (192.0 / 224.0) + 1));
  EXPECT_NEAR(p.Bm, 74.182, 5e-4);

  // No override: the wavelength at the barrier is short although A1 = 16.
  const double wavelength = 197.3000030517578 / std::sqrt((2 * p.mu) * p.Bm);
  EXPECT_NEAR(wavelength, 0.138, 5e-4);
  expect_formula_value(p.W1, width_by_formula(reaction, p.Bm, p.Qvalue, partners, *differences));

  const double D2 = ((potential::nucleus_potential(16, 8, 208, 82, s.RB0 - 0.5) +
                      potential::nucleus_potential(16, 8, 208, 82, 0.5 + s.RB0)) -
                     potential::nucleus_potential(16, 8, 208, 82, s.RB0)) -
                    potential::nucleus_potential(16, 8, 208, 82, s.RB0);
  EXPECT_NEAR(D2, -1.93, 0.005);
  expect_formula_value(p.hw, std::sqrt(2 * std::fabs(D2)));
  expect_formula_value(p.hw0, std::sqrt((((38927.29296875 / p.mu) * std::fabs(D2)) / 0.5) / 0.5));
  EXPECT_NEAR(p.hw, 1.966, 5e-4);
  EXPECT_NEAR(p.hw0, 4.664, 5e-4);
}

TEST_F(BarrierParametersTest, CarbonPairTakesThePlainWidthWhateverTheTableHolds) {
  const Reaction reaction{12, 6, 12, 6};
  const Barrier s = scan(reaction);
  const auto no_differences = std::make_unique<NeighbourDifferenceGrid>();
  const Barrier with_data = parameters(reaction, s, partners, *differences);
  const Barrier without_data = parameters(reaction, s, PartnerData{}, *no_differences);

  for (const Barrier& p : {with_data, without_data}) {
    EXPECT_EQ(p.W1, base_width + width_slope * p.Bm);
    EXPECT_NEAR(p.W1, 0.719, 5e-4);
    EXPECT_NEAR(p.Bm, 5.956, 5e-4);
    EXPECT_NEAR(197.3000030517578 / std::sqrt((2 * p.mu) * p.Bm), 0.765, 5e-4);
    // Equal partners: the mass asymmetry term of the mean barrier vanishes.
    EXPECT_EQ(p.Bm, s.B0 - 0.10000000149011612 * std::pow(12.0, 0.3333300054073334));
  }
}

TEST_F(BarrierParametersTest, OverrideNeedsALightPartnerAndALongWavelength) {
  struct Case {
    Reaction reaction;
    double B0;  // MeV; a low barrier gives a long wavelength
    bool overridden;
  };
  const std::vector<Case> cases{
      {{48, 20, 208, 82}, 3.0, false},    // neither partner light
      {{17, 8, 208, 82}, 3.0, false},     // neither partner light
      {{16, 8, 208, 82}, 3.0, true},      // a mass number of 16 is light
      {{208, 82, 16, 8}, 3.0, true},      // so it is as the second partner
      {{4, 2, 208, 82}, 20.5, true},      // wavelength about 0.54
      {{16, 8, 208, 82}, 76.352, false},  // wavelength about 0.138
      {{16, 8, 208, 82}, 1.0, false},     // Bm below 0: no wavelength
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reaction.A1 << " + " << c.reaction.A2 << ", B0 " << c.B0);
    const Barrier s{c.B0, 11.0, c.B0 - 10.0, 10.0};
    const Barrier p = parameters(c.reaction, s, partners, *differences);
    const double formula_width =
        width_by_formula(c.reaction, p.Bm, p.Qvalue, partners, *differences);
    if (c.overridden) {
      EXPECT_EQ(p.W1, base_width + width_slope * p.Bm);
      EXPECT_GT(std::fabs(p.W1 - formula_width), 1e-3);
    } else {
      expect_formula_value(p.W1, formula_width);
    }
  }
}

TEST(EffectiveBarrierRadius, ShrinksWithAShallowPocket) {
  // At the shallowest admitted pocket the radius is about a third of RB0.
  const Barrier shallowest{5.0, 10.0, 4.0, 1.0};
  EXPECT_EQ(potential::effective_barrier_radius(shallowest),
            10.0 * ((std::erf(std::sqrt(0.5) - 1) + 1) * 0.5));
  EXPECT_NEAR(potential::effective_barrier_radius(shallowest) / 10.0, 0.3394, 5e-5);
  // A deep pocket leaves it as it is: erf is exactly 1 from 5.9375 on.
  const Barrier deep{60.0, 10.0, -40.0, 100.0};
  EXPECT_EQ(potential::effective_barrier_radius(deep), 10.0);
}

}  // namespace
