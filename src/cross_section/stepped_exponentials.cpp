#include "cross_section/stepped_exponentials.h"

#include <algorithm>
#include <cmath>

// Lanes pass by value only to and from functions that are always inlined, so their
// calling convention, which depends on the instruction set, never comes into play.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace cross_section {

SteppedExponentials::SteppedExponentials(double step, int count) {
  using namespace exponential_detail;
  if (!(std::isfinite(step) && step > 0)) return;
  const int offsets = std::min(count, max_offsets);
  while (reach_ < offsets) {
    const DoubleDouble jump = two_product(static_cast<double>(reach_), step);
    if (!(jump.hi <= precise_highest_exponent)) break;
    jump_hi_[static_cast<std::size_t>(reach_)] = jump.hi;
    jump_lo_[static_cast<std::size_t>(reach_)] = jump.lo;
    ++reach_;
  }
  // exp(jump_hi + jump_lo) = exp(jump_hi) (1 + jump_lo), jump_lo below 2^-44.
  for (int first = 0; first < reach_; first += lane_count) {
    Lanes x{};
    for (int lane = 0; lane < lane_count && first + lane < reach_; ++lane) {
      x[lane] = jump_hi_[static_cast<std::size_t>(first + lane)];
    }
    Lanes hi;
    Lanes lo;
    precise_exponential(x, hi, lo);
    for (int lane = 0; lane < lane_count && first + lane < reach_; ++lane) {
      const auto j = static_cast<std::size_t>(first + lane);
      const DoubleDouble power = two_sum(hi[lane], hi[lane] * jump_lo_[j] + lo[lane]);
      power_hi_[j] = power.hi;
      power_lo_[j] = power.lo;
    }
  }
}

}  // namespace cross_section
