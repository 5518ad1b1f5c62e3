#pragma once
// Exponentials of exponents that rise by nearly equal steps, as those of the barrier grid's
// points do for one energy and partial wave: x_j = x_0 + j d + rho_j, rho_j tiny. Then
// exp(x_j) = exp(x_0) exp(j d) exp(rho_j), the first factor formed once per sum, the second
// once per reaction and the third 1 + rho_j. Their product, to 2^-66, decides the bits as
// precise_exponential's does, in a third of its operations.

#include <array>

#include "cross_section/exponential_lanes.h"

namespace cross_section {

// exp(x_0) of each lane, where a sum's exponents start.
struct SteppedOrigin {
  Lanes x;
  Lanes hi;
  Lanes lo;
};

// x_0 >= precise_lowest_exponent in every lane; lanes beyond precise_highest_exponent get
// an unspecified origin. Inlined where the sums run, on their instructions.
[[gnu::always_inline]] inline void make_stepped_origin(const Lanes& x0, SteppedOrigin& origin);

class SteppedExponentials {
 public:
  static constexpr int max_offsets = 201;

  // Exponents rising by `step` (finite and positive, or no offset is covered) from offset 0
  // to count - 1 <= max_offsets - 1.
  SteppedExponentials(double step, int count);

  // The offsets j whose j d is covered: 0 .. reach() - 1.
  int reach() const { return reach_; }

  // e = exp(x) in the lanes where unsure is zero, with the bits of std::exp, for x at
  // `offset` < reach() from the origin; unsure is nonzero where e may differ.
  [[gnu::always_inline]] inline void exponential(const SteppedOrigin& origin, const Lanes& x,
                                                 int offset, Lanes& e, LaneBits& unsure) const;

 private:
  static constexpr double rho_limit = 0x1p-33;  // exp(rho) = 1 + rho to 2^-67

  int reach_ = 0;
  // j d as jump_hi + jump_lo, exactly; exp(j d) as power_hi + power_lo to 2^-68.
  std::array<double, max_offsets> jump_hi_{};
  std::array<double, max_offsets> jump_lo_{};
  std::array<double, max_offsets> power_hi_{};
  std::array<double, max_offsets> power_lo_{};
};

// Lanes given by value: see the calling convention in exponential_lanes.h.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
void make_stepped_origin(const Lanes& x0, SteppedOrigin& origin) {
  const Lanes top = Lanes{} + precise_highest_exponent;
  origin.x = x0;
  precise_exponential(x0 > top ? top : x0, origin.hi, origin.lo);
}

void SteppedExponentials::exponential(const SteppedOrigin& origin, const Lanes& x, int offset,
                                      Lanes& e, LaneBits& unsure) const {
  const auto j = static_cast<std::size_t>(offset);
  // rho = (x - x_0) - j d: the difference as sigma + sigma_lo exactly, sigma - jump_hi
  // exactly (the two lie within a factor 2), the rest to 2^-100.
  const Lanes sigma = x - origin.x;
  const Lanes bb = sigma - x;
  const Lanes sigma_lo = (x - (sigma - bb)) + (-origin.x - bb);
  const Lanes rho = (sigma - jump_hi_[j]) + (sigma_lo - jump_lo_[j]);
  // exp(x_0) exp(j d) = product + product_error + cross, the first two exactly.
  const Lanes power_hi = Lanes{} + power_hi_[j];
  const Lanes product = origin.hi * power_hi;
  const Lanes cross = origin.hi * power_lo_[j] + origin.lo * power_hi;
  const Lanes tail = (product_error(origin.hi, power_hi, product) + cross) + product * rho;
  e = product + tail;
  const Lanes e_lo = tail - (e - product);  // exact: |tail| < 2^-32 product
  unsure = rounding_unsure(e, e_lo) | (magnitude(rho) > rho_limit);
}
#pragma GCC diagnostic pop

}  // namespace cross_section
