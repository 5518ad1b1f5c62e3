#pragma once

#include <cmath>

namespace nuclide {

// Whether a mass or proton number as typed is a finite whole number.
inline bool is_whole(double x) { return std::isfinite(x) && std::trunc(x) == x; }

}  // namespace nuclide
