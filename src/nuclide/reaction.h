#pragma once

namespace nuclide {

// The reaction as typed at the console: mass and proton numbers of both partners,
// never rounded. A phase that needs an integer truncates toward zero itself.
struct Reaction {
  double A1 = 0.0;
  double Z1 = 0.0;
  double A2 = 0.0;
  double Z2 = 0.0;
};

}  // namespace nuclide
