// The exponentials of the grid sums: where they call themselves sure they carry the bits of
// std::exp, they are as accurate as that claim needs, and they are sure often enough to
// spare most calls of std::exp.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "cross_section/exponential_lanes.h"
#include "cross_section/stepped_exponentials.h"

#pragma GCC diagnostic ignored "-Wpsabi"

// A floating type of 113 bits and its exponential: libquadmath's on x86-64 (declared
// here: its header lies in GCC's own include directory, which other compilers do not
// search), long double where that is the quadruple format.
#if defined(__SIZEOF_FLOAT128__)
extern "C" __float128 expq(__float128);
#endif

namespace {

#if defined(__SIZEOF_FLOAT128__)
using Wide = __float128;
Wide wide_exp(Wide x) { return expq(x); }
#else
static_assert(std::numeric_limits<long double>::digits >= 113, "a type of 113 bits");
using Wide = long double;
Wide wide_exp(Wide x) { return std::exp(x); }
#endif

using cross_section::LaneBits;
using cross_section::Lanes;
using cross_section::lane_count;

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// |hi + lo - exp(x)| / exp(x), with exp to 113 bits.
double relative_error(double x, double hi, double lo) {
  const Wide exact = wide_exp(static_cast<Wide>(x));
  const Wide error = (static_cast<Wide>(hi) + lo - exact) / exact;
  return std::fabs(static_cast<double>(error));
}

// What a sample of exponentials gave: disagreements with std::exp among the sure lanes, the
// unsure share and the largest error of hi + lo.
struct Tally {
  long lanes = 0;
  long unsure = 0;
  long wrong = 0;
  double worst_error = 0.0;

  void add(double x, double hi, double lo, bool unsure_lane) {
    ++lanes;
    if (unsure_lane) {
      ++unsure;
    } else if (bits(hi) != bits(std::exp(x))) {
      ++wrong;
      ADD_FAILURE() << "exp(" << std::hexfloat << x << ") gave " << hi << ", std::exp " << std::exp(x);
    }
    // The yardstick is slow: every eighth lane.
    if (lanes % 8 == 0) worst_error = std::fmax(worst_error, relative_error(x, hi, lo));
  }
  double unsure_share() const { return static_cast<double>(unsure) / static_cast<double>(lanes); }
};

TEST(PreciseExponential, SureLanesHaveTheBitsOfStdExp) {
  struct Range {
    double low, high;
  };
  // The open points' exponents, the whole range handled, and near zero where hi is near 1.
  for (const Range range : {Range{-37, 100}, Range{-600, 700}, Range{-1e-3, 1e-3}}) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(range.low, range.high);
    Tally tally;
    for (int n = 0; n < 400000; ++n) {
      Lanes x;
      for (int lane = 0; lane < lane_count; ++lane) x[lane] = exponent(random);
      Lanes hi;
      Lanes lo;
      cross_section::precise_exponential(x, hi, lo);
      const LaneBits unsure = cross_section::rounding_unsure(hi, lo);
      for (int lane = 0; lane < lane_count; ++lane) tally.add(x[lane], hi[lane], lo[lane], unsure[lane] != 0);
    }
    EXPECT_EQ(tally.wrong, 0) << range.low << " .. " << range.high;
    EXPECT_LT(tally.worst_error, 0x1p-66) << range.low << " .. " << range.high;
    // 2 (0.5 - 0.488) of the lanes, and the powers of two.
    EXPECT_LT(tally.unsure_share(), 0.03) << range.low << " .. " << range.high;
  }
}

TEST(PreciseExponential, PowersOfTwoAndTheirNeighboursAreLeftToStdExp) {
  // exp(k ln 2) lies next to 2^k, where the double below is half a unit nearer.
  for (int k = -50; k <= 140; ++k) {
    const double x = k * 0x1.62e42fefa39efp-1;
    const Lanes lanes = {x, std::nextafter(x, -1e9), std::nextafter(x, 1e9), -x / 2};
    Lanes hi;
    Lanes lo;
    cross_section::precise_exponential(lanes, hi, lo);
    const LaneBits unsure = cross_section::rounding_unsure(hi, lo);
    for (int lane = 0; lane < lane_count; ++lane) {
      if (unsure[lane] == 0) {
        EXPECT_EQ(bits(hi[lane]), bits(std::exp(lanes[lane]))) << lanes[lane];
      }
      if ((bits(hi[lane]) & 0x000fffffffffffff) == 0) {
        EXPECT_NE(unsure[lane], 0) << lanes[lane];
      }
    }
  }
}

// Exponents of one sum: x_j = x_0 + j d, rounded as the grid's exponents are, or off by
// `jitter` in one lane.
TEST(SteppedExponentials, FollowTheGridsExponentsWithTheBitsOfStdExp) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> step_of(0.02, 4.0);
  std::uniform_real_distribution<double> origin_of(-300.0, 90.0);
  std::uniform_real_distribution<double> energy_of(0.0, 300.0);
  Tally tally;
  for (int sum = 0; sum < 3000; ++sum) {
    const double dB = step_of(random) / 4;
    const double slope = 4.0 / (1.0 + energy_of(random) / 100);
    const cross_section::SteppedExponentials stepped(slope * dB, 201);
    ASSERT_GT(stepped.reach(), 0);
    // ((B_j - E) + Erot) slope with B_j = j dB + B_min, as the sums form them.
    const double B_min = energy_of(random);
    const double E = B_min - origin_of(random) / slope;
    Lanes Erot;
    for (int lane = 0; lane < lane_count; ++lane) Erot[lane] = lane * lane * 0.37 * dB;
    const auto exponent = [&](int j) -> Lanes {
      return ((static_cast<double>(j) * dB + B_min) - E + Erot) * slope;
    };
    const Lanes x0 = exponent(0);
    bool in_range = true;
    for (int lane = 0; lane < lane_count; ++lane) {
      in_range = in_range && x0[lane] >= cross_section::precise_lowest_exponent;
    }
    if (!in_range) continue;
    cross_section::SteppedOrigin origin;
    cross_section::make_stepped_origin(x0, origin);
    for (int j = 0; j < stepped.reach(); ++j) {
      const Lanes x = exponent(j);
      Lanes e;
      LaneBits unsure;
      stepped.exponential(origin, x, j, e, unsure);
      for (int lane = 0; lane < lane_count; ++lane) {
        if (x[lane] < -40 || x[lane] > 100) continue;  // no open point's
        tally.add(x[lane], e[lane], 0.0, unsure[lane] != 0);
      }
    }
  }
  EXPECT_EQ(tally.wrong, 0);
  EXPECT_GT(tally.lanes, 500000);
  EXPECT_LT(tally.unsure_share(), 0.03);
}

TEST(SteppedExponentials, AnExponentOffItsStepIsLeftToStdExp) {
  const double step = 0.7;
  const cross_section::SteppedExponentials stepped(step, 201);
  cross_section::SteppedOrigin origin;
  cross_section::make_stepped_origin(Lanes{} + -20.0, origin);
  // Offsets of the step far beyond rounding, in a lane each.
  const Lanes x = -20.0 + 10 * step + Lanes{0.0, 1e-9, -1e-6, 0.3};
  Lanes e;
  LaneBits unsure;
  stepped.exponential(origin, x, 10, e, unsure);
  EXPECT_NE(unsure[1], 0);
  EXPECT_NE(unsure[2], 0);
  EXPECT_NE(unsure[3], 0);
}

TEST(SteppedExponentials, CoverNoStepThatIsNotAPositiveNumber) {
  for (const double step : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(cross_section::SteppedExponentials(step, 201).reach(), 0) << step;
  }
  // Steps of 7 reach 700 at offset 100.
  EXPECT_EQ(cross_section::SteppedExponentials(7.0, 201).reach(), 101);
  EXPECT_EQ(cross_section::SteppedExponentials(0.1, 50).reach(), 50);
}

TEST(SettleUnsure, TakesStdExpExactlyWhereUnsure) {
  Lanes x[2] = {{0.5, 1.5, 2.5, 3.5}, {-1.0, -2.0, -3.0, -4.0}};
  Lanes e[2] = {Lanes{} + 7.0, Lanes{} + 7.0};
  const LaneBits unsure[2] = {{0, -1, 0, 0}, {0, 0, 0, -1}};
  cross_section::settle_unsure(x, unsure, e, 2);
  for (int n = 0; n < 2; ++n) {
    for (int lane = 0; lane < lane_count; ++lane) {
      EXPECT_EQ(e[n][lane], unsure[n][lane] != 0 ? std::exp(x[n][lane]) : 7.0) << n << " " << lane;
    }
  }
}

}  // namespace
