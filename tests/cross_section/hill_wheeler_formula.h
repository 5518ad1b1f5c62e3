#pragma once
// The Hill-Wheeler transmission as the model states it, point by point: the plain form
// that the calculation's fast sums must match to the last bit.

#include "cross_section/transmission.h"

namespace cross_section_test {

// The exponent ((B - E) + Erot) (2 pi / hw).
inline double hill_wheeler_exponent(double B, double E, double Erot, double hw) {
  constexpr double two_pi = 6.2831850051879883;  // 6.283185 in single precision
  return ((B - E) + Erot) * (two_pi / hw);
}

// Transmission through a parabolic barrier of height B and curvature hw at energy E with
// centrifugal energy Erot.
inline double hill_wheeler(double B, double E, double Erot, double hw) {
  return cross_section::hill_wheeler_of_exponent(hill_wheeler_exponent(B, E, Erot, hw));
}

}  // namespace cross_section_test
