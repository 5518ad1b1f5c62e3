#pragma once
// exp(x) of four exponents at once, each with the bits std::exp gives it.
//
// The library's exp (the table-driven algorithm of glibc 2.28 and later, and of musl) is
// stated to return a value within 0.511 units in the last place of the exact exponential.
// The functions here form the exponential far more accurately, as hi + lo with hi a double
// and everything left out below 2^-66 of it. Where the exact value then lies within 0.488
// units of hi, every other double is more than 0.512 units from it, so the library, too,
// returns hi. Where it may not (about one exponent in forty), or where hi is a power of two
// and its lower neighbour lies closer, std::exp itself is taken: see settle_unsure.
//
// Lanes are GCC vector values: every operation is the IEEE operation of each lane, in the
// order written, with no contraction (the build has -ffp-contract=off). Their calling
// convention depends on the instruction set a caller is built for: functions taking or
// giving lanes by value are always inlined, and a file using them says so to the compiler
// (-Wpsabi).

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cross_section {

inline constexpr int lane_count = 4;
using Lanes = double __attribute__((vector_size(lane_count * sizeof(double))));
using LaneBits = std::int64_t __attribute__((vector_size(lane_count * sizeof(std::int64_t))));

// The exponents precise_exponential handles; beyond them its values are unspecified. Below
// the lowest, lo would lose bits as a subnormal number.
inline constexpr double precise_lowest_exponent = -600.0;
inline constexpr double precise_highest_exponent = 700.0;

namespace exponential_detail {

// A value as the unevaluated sum hi + lo, |lo| at most half a unit of hi.
struct DoubleDouble {
  double hi = 0.0;
  double lo = 0.0;
};

constexpr DoubleDouble two_sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a = hi + lo with hi of 26 significant bits: products of halves are exact.
inline constexpr double splitter = 134217729.0;  // 2^27 + 1
constexpr DoubleDouble split(double a) {
  const double t = splitter * a;
  const double hi = t - (t - a);
  return {hi, a - hi};
}

constexpr DoubleDouble two_product(double a, double b) {
  const double p = a * b;
  const DoubleDouble as = split(a);
  const DoubleDouble bs = split(b);
  return {p, ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo};
}

constexpr DoubleDouble add(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble s = two_sum(a.hi, b.hi);
  return two_sum(s.hi, s.lo + (a.lo + b.lo));
}

constexpr DoubleDouble multiply(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble p = two_product(a.hi, b.hi);
  return two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

constexpr DoubleDouble divide(DoubleDouble a, double b) {
  const double q1 = a.hi / b;
  const DoubleDouble back = two_product(q1, b);
  const DoubleDouble rest = add(a, DoubleDouble{-back.hi, -back.lo});
  return two_sum(q1, rest.hi / b);
}

// ln 2 to 106 bits.
inline constexpr DoubleDouble ln2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};

// exp(y) for 0 <= y < 1 by its Taylor series, to about 2^-100.
constexpr DoubleDouble exp_series(DoubleDouble y) {
  DoubleDouble sum{1.0, 0.0};
  DoubleDouble term{1.0, 0.0};
  for (int n = 1; n <= 30; ++n) {
    term = divide(multiply(term, y), n);
    sum = add(sum, term);
  }
  return sum;
}

// The exponent is reduced by whole steps of ln 2 / 128.
inline constexpr int step_bits = 7;
inline constexpr int steps_per_octave = 1 << step_bits;

// 2^(i / 128) as hi + lo.
struct PowerTable {
  double hi[steps_per_octave];
  double lo[steps_per_octave];
};

constexpr PowerTable make_power_table() {
  PowerTable table{};
  for (int i = 0; i < steps_per_octave; ++i) {
    const DoubleDouble power =
        exp_series(divide(multiply(ln2, {static_cast<double>(i), 0.0}), steps_per_octave));
    table.hi[i] = power.hi;
    table.lo[i] = power.lo;
  }
  return table;
}
inline constexpr PowerTable power_table = make_power_table();

// ln 2 / 128 as step_hi + step_lo, step_hi with 35 significant bits: k step_hi is exact for
// every |k| < 2^18, which covers the exponents handled.
inline constexpr double step_hi = std::bit_cast<double>(
    std::bit_cast<std::uint64_t>(ln2.hi / steps_per_octave) & ~std::uint64_t{0x3ffff});
inline constexpr double step_lo =
    (ln2.hi / steps_per_octave - step_hi) + ln2.lo / steps_per_octave;
inline constexpr double inverse_step = steps_per_octave / ln2.hi;
// Adding 1.5 2^52 rounds a number below 2^51 to an integer held in the low bits.
inline constexpr double round_shift = 0x1.8p52;

// Taylor coefficients 1/n!, n = 2..6: for |r| <= ln 2 / 256 the series left out is below 2^-71.
inline constexpr double c2 = 1.0 / 2;
inline constexpr double c3 = 1.0 / 6;
inline constexpr double c4 = 1.0 / 24;
inline constexpr double c5 = 1.0 / 120;
inline constexpr double c6 = 1.0 / 720;

// Where the exact value lies within this many units of hi in the last place (lo and the
// 2^-66 left out together), the library returns hi.
inline constexpr double sure_rounding = 0.488;

inline constexpr std::int64_t exponent_field = 0x7ff0000000000000;
inline constexpr std::int64_t fraction_field = 0x000fffffffffffff;
inline constexpr std::int64_t magnitude_field = std::numeric_limits<std::int64_t>::max();

}  // namespace exponential_detail

// Lanes given by value: see the calling convention above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// Whether a mask (lanes of 0 and -1) is set in any or in every lane, without a branch per lane.
[[gnu::always_inline]] inline bool any_lane(const LaneBits& mask) {
  std::int64_t any = 0;
  for (int lane = 0; lane < lane_count; ++lane) any |= mask[lane];
  return any != 0;
}
[[gnu::always_inline]] inline bool every_lane(const LaneBits& mask) {
  std::int64_t every = -1;
  for (int lane = 0; lane < lane_count; ++lane) every &= mask[lane];
  return every != 0;
}

[[gnu::always_inline]] inline Lanes magnitude(const Lanes& x) {
  return reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(x) & exponential_detail::magnitude_field);
}

// a b - p exactly, for p the rounded product of a and b of normal numbers: the product's
// rounding error, which is a double. One fused operation a lane on the instructions the
// sums run on; elsewhere the library's fma, with the same bits.
[[gnu::always_inline]] inline Lanes product_error(const Lanes& a, const Lanes& b, const Lanes& p) {
  Lanes error;
  for (int lane = 0; lane < lane_count; ++lane) error[lane] = std::fma(a[lane], b[lane], -p[lane]);
  return error;
}

// hi + lo = exp(x) to 2^-68 for precise_lowest_exponent <= x <= precise_highest_exponent,
// |lo| at most half a unit of hi.
[[gnu::always_inline]] inline void precise_exponential(const Lanes& x, Lanes& hi, Lanes& lo) {
  using namespace exponential_detail;
  // x = k ln2/128 + r, |r| <= ln2/256, and exp(x) = 2^(k div 128) 2^(i/128) exp(r) with
  // i = k mod 128. r_hi is exact; r + r_lo is x - k ln 2 / 128 to 2^-78.
  Lanes kd = x * inverse_step + round_shift;
  const LaneBits k = reinterpret_cast<LaneBits>(kd) - std::bit_cast<std::int64_t>(round_shift);
  kd = kd - round_shift;
  const Lanes r_hi = x - kd * step_hi;
  const Lanes c = kd * step_lo;
  const Lanes r = r_hi - c;
  const Lanes bb = r - r_hi;
  const Lanes r_lo = (r_hi - (r - bb)) + (-c - bb);

  const LaneBits i = k & (steps_per_octave - 1);
  const LaneBits octave = k >> step_bits;
  Lanes p_hi;
  Lanes p_lo;
  for (int lane = 0; lane < lane_count; ++lane) {
    p_hi[lane] = power_table.hi[i[lane]];
    p_lo[lane] = power_table.lo[i[lane]];
  }

  // (p_hi + p_lo) exp(r + r_lo) = p_hi + p_hi r + small, with p_hi r formed exactly as
  // product + product_error; what is rounded away lies below 2^-69 of the result.
  const Lanes q = (r * r) * (c2 + r * (c3 + r * (c4 + r * (c5 + r * c6))));
  const Lanes product = p_hi * r;
  const Lanes small = (p_hi * (q + r_lo) + p_lo * ((1.0 + r) + q)) + product_error(p_hi, r, product);
  const Lanes s1 = p_hi + product;
  const Lanes t1 = product - (s1 - p_hi);  // exact: |product| < p_hi
  const Lanes tail = t1 + small;
  const Lanes s = s1 + tail;
  const Lanes s_lo = tail - (s - s1);

  // 2^octave scales exactly: every value handled is a normal number.
  const Lanes scale = reinterpret_cast<Lanes>((octave + 1023) << 52);
  hi = s * scale;
  lo = s_lo * scale;
}

// Nonzero in the lanes where the exponential hi + lo (to 2^-66 of hi) may not round to hi
// in the library's exp.
[[gnu::always_inline]] inline LaneBits rounding_unsure(const Lanes& hi, const Lanes& lo) {
  using namespace exponential_detail;
  const LaneBits bits = reinterpret_cast<LaneBits>(hi);
  const Lanes unit = reinterpret_cast<Lanes>(bits & exponent_field) * 0x1p-52;
  return (magnitude(lo) > sure_rounding * unit) | ((bits & fraction_field) == 0);
}

#pragma GCC diagnostic pop

// The most vectors settle_unsure takes at once: the longest block of points of a sum.
inline constexpr int exponential_block_size = 16;

// e[n] lane by lane for n < count <= exponential_block_size becomes std::exp(x[n]) where
// unsure[n] is nonzero. Done after a whole block: no branch on a lane's rounding, rarely
// taken and never foreseen, interrupts the work on the exponentials.
[[gnu::always_inline]] inline void settle_unsure(const Lanes* x, const LaneBits* unsure, Lanes* e,
                                                 int count) {
  LaneBits any{};
  for (int n = 0; n < count; ++n) any |= unsure[n];
  if (!any_lane(any)) return;
  for (int n = 0; n < count; ++n) {
    if (!any_lane(unsure[n])) continue;
    for (int lane = 0; lane < lane_count; ++lane) {
      if (unsure[n][lane] != 0) e[n][lane] = std::exp(x[n][lane]);
    }
  }
}

}  // namespace cross_section
