// Hill-Wheeler transmission, its average over the barrier distribution and the capture
// cross section.

#include "cross_section/transmission.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hill_wheeler_formula.h"

namespace {

using cross_section::CaptureCalculation;
using capture::EnergyPoint;
using cross_section_test::hill_wheeler;

constexpr double two_pi = 6.283185005187988;                  // 6.283185 (s)
constexpr double hbar_c_squared = 38927.29296875;             // MeV^2 fm^2
constexpr double cross_section_constant = 1222936.917369049;  // 10 pi (s) (hbar c)^2
constexpr double transmission_floor = 9.99999993922529e-09;   // 1.0e-8 (s)

// The worked example: Bm = 100, W1 = 2, hw = 4, mu = 10000, RB = 10.
capture::Barrier worked_example() {
  capture::Barrier barrier;
  barrier.Bm = 100;
  barrier.W1 = 2;
  barrier.hw = 4;
  barrier.mu = 10000;
  barrier.RB = 10;
  return barrier;
}

CaptureCalculation calculation_of(const capture::Barrier& barrier) {
  return CaptureCalculation(barrier, cross_section::make_barrier_distribution(barrier.Bm, barrier.W1));
}

// T(E, L) from its definition: the transmission at each of the 201 barrier heights,
// weighted by the density, summed by the trapezoid rule.
double transmission_by_definition(const capture::Barrier& p, double E, int L) {
  // With the worked example W1 = 2, w = 3 below the mean and u = 6 above it, so Bmin = 85, Bmax =
  // 130 and dB = 45 / 200 = 0.225.
  const double w = p.W1 * 1.5, u = w + w;
  const double N = 2 / ((u + w) * 1.7724538083103871);
  const double Bmin = p.Bm - w * 5, Bmax = 5 * u + p.Bm, dB = (Bmax - Bmin) / 200;
  // For L = 1 this gives 38927.29296875 * 2 / (20000 * 100), about 0.0389 MeV, the same grouping
  // that rotational_energy is checked against.
  const double Erot = ((L * hbar_c_squared) * (L + 1)) / ((p.mu + p.mu) * (p.RB * p.RB));
  double T = 0;
  for (int i = 0; i <= 200; ++i) {
    const double B = i * dB + Bmin;
    if (B < Bmin || B > Bmax) continue;
    const double width = B < p.Bm ? w : u;
    const double D = std::exp((B - p.Bm) * (B - p.Bm) / -(width * width)) * N;
    const double x = ((B - E) + Erot) * (two_pi / p.hw);
    // Exponents beyond plus or minus 100 are clamped to 0 or 1, as the HillWheeler test pins for
    // the library.
    const double t = x > 100 ? 0.0 : x < -100 ? 1.0 : 1 / (std::exp(x) + 1);
    T = T + (D * t) * dB;
    // Both end points were added with full weight in the line above, so half is taken back here to
    // give them the trapezoid weight of 0.5.
    if (i == 0 || i == 200) T = T - ((0.5 * D) * t) * dB;
  }
  return T;
}

// The tolerance is relative, so an expected value of exactly zero admits only an exact match.
void expect_formula_value(double actual, double expected) {
  EXPECT_NEAR(actual, expected, 1e-9 * std::fabs(expected));
}

TEST(HillWheeler, UsesTheFormulaUpToAnExponentOfHundredExactly) {
  // With hw = 2 pi (s) the exponent is ((B - E) + Erot) itself.
  struct Case {
    double B, E, Erot, transmission;
  };
  // Because two_pi / two_pi is exactly 1, each exponent is exactly (B - E) + Erot, and results are
  // compared bit for bit. An exponent of exactly 100 still uses the formula, while 1e-13 beyond it
  // falls to the clamp.
  const std::vector<Case> cases{
      {100, 0, 0, 1 / (std::exp(100.0) + 1)},  {100, 0, 1e-13, 0.0},  // exponent just above 100
      {0, 100, 0, 1 / (std::exp(-100.0) + 1)}, {0, 100, -1e-13, 1.0}, {5, 5, 0, 0.5},
      {0, 0, 1, 1 / (std::exp(1.0) + 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hill_wheeler(c.B, c.E, c.Erot, two_pi), c.transmission)
        << "B " << c.B << ", E " << c.E << ", Erot " << c.Erot;
  }
  // At the edge the formula's tiny value must not be flushed to zero.
  EXPECT_GT(hill_wheeler(100, 0, 0, two_pi), 0.0);
  // This checks that a curvature other than 2 pi scales the exponent by two_pi / hw.
  EXPECT_EQ(hill_wheeler(100, 99, 0, 4), 1 / (std::exp(1 * (two_pi / 4)) + 1));
}

TEST(CaptureCalculation, CentrifugalEnergyGrowsAsLTimesLPlusOne) {
  const CaptureCalculation calculation = calculation_of(worked_example());
  for (int L : {0, 1, 27, 150}) {
    EXPECT_EQ(calculation.rotational_energy(L),
              ((L * hbar_c_squared) * (L + 1)) / ((10000.0 + 10000.0) * (10.0 * 10.0)))
        << "L " << L;
  }
}

TEST(CaptureCalculation, WorkedExampleAtTheMeanBarrier) {
  const auto barrier = worked_example();
  EnergyPoint result;
  calculation_of(barrier).capture_cross_section(100, result);

  EXPECT_EQ(result.E, 100.0);
  ASSERT_EQ(result.wave_count, 28);  // L = 0..27; L = 28 falls below the floor
  for (int L = 0; L < result.wave_count; ++L) {
    SCOPED_TRACE(testing::Message() << "L " << L);
    expect_formula_value(result.T[static_cast<std::size_t>(L)],
                         transmission_by_definition(barrier, 100, L));
  }
  // These two lines tie the expected count of 28 to the floor by way of the definition,
  // independent of the library.
  EXPECT_GE(transmission_by_definition(barrier, 100, 27), transmission_floor);
  EXPECT_LT(transmission_by_definition(barrier, 100, 28), transmission_floor);
  EXPECT_NEAR(result.T[0], 0.337, 5e-4);
  EXPECT_NEAR(result.T[1], 0.332, 5e-4);
  EXPECT_NEAR(result.T[27], 1.57e-8, 0.005e-8);
  EXPECT_NEAR(result.sigma, 20.3, 0.05);
}

TEST(CaptureCalculation, CrossSectionIsPiOverKSquaredTimesTheWeightedSum) {
  const auto barrier = worked_example();
  const CaptureCalculation calculation = calculation_of(barrier);
  struct Case {
    double E, sigma_cap, tolerance;
  };
  // The three energies lie below, at and above the mean barrier of 100, and each tolerance is set
  // to that magnitude.
  for (const Case& c : {Case{91, 0.00235, 5e-6}, Case{100, 20.3, 0.05}, Case{134.5, 766, 0.5}}) {
    SCOPED_TRACE(testing::Message() << "E " << c.E);
    EnergyPoint result;
    calculation.capture_cross_section(c.E, result);
    double S = 0;
    for (int L = 0; L < result.wave_count; ++L) {
      S = S + (2 * L + 1) * result.T[static_cast<std::size_t>(L)];
    }
    // For E = 100 this is 1222936.917... / 20000 / 100, about 0.6115. The factor must equal the
    // library's bit for bit, and so must the sum taken in this order.
    const double factor = (cross_section_constant / (10000.0 + 10000.0)) / c.E;
    EXPECT_EQ(cross_section::cross_section_factor(10000, c.E), factor);
    EXPECT_EQ(result.sigma, S * factor);
    EXPECT_NEAR(result.sigma, c.sigma_cap, c.tolerance);
  }
}

TEST(CaptureCalculation, FirstElevenPartialWavesAreAlwaysKept) {
  // Far below the barrier every transmission is below the floor.
  EnergyPoint result;
  calculation_of(worked_example()).capture_cross_section(50, result);
  // Even when no wave reaches the floor, the count does not drop below 11.
  ASSERT_EQ(result.wave_count, 11);
  for (std::size_t L = 0; L < 11; ++L) EXPECT_LT(result.T[L], transmission_floor) << "L " << L;
}

TEST(CaptureCalculation, NoPartialWaveStopsWhenTheTransmissionIsNotANumber) {
  auto barrier = worked_example();
  // A width of zero makes the barrier distribution's Gaussian divide by zero. The test expects the
  // partial-wave loop to run to max_partial_wave, because a NaN never tests below the floor, and
  // the NaN to reach sigma.
  barrier.W1 = 0;  // every density is not a number
  EnergyPoint result;
  calculation_of(barrier).capture_cross_section(100, result);
  EXPECT_EQ(result.wave_count, cross_section::max_partial_wave + 1);
  EXPECT_TRUE(std::isnan(result.T[150]));
  EXPECT_TRUE(std::isnan(result.sigma));
}

}  // namespace
