#pragma once

#include <cmath>

namespace nuclide {

// The reaction as typed at the console: mass and proton numbers of both partners,
// never rounded. A phase that needs an integer truncates toward zero itself.
struct Reaction {
  double A1 = 0.0;
  double Z1 = 0.0;
  double A2 = 0.0;
  double Z2 = 0.0;
};

// Whether a mass or proton number as typed is a finite whole number.
inline bool is_whole(double x) { return std::isfinite(x) && std::trunc(x) == x; }

}  // namespace nuclide
