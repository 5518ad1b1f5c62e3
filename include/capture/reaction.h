#pragma once

namespace capture {

// A reaction: mass number and proton number of the projectile (A1, Z1) and of the
// target (A2, Z2), taken exactly as given. Nothing is rounded or validated: where the
// calculation needs an integer (element symbols, grid indices, the mass numbers of the
// reaction record) it truncates toward zero, and table lookups compare the reals as
// they are.
struct Reaction {
  double A1 = 0.0;
  double Z1 = 0.0;
  double A2 = 0.0;
  double Z2 = 0.0;
};

}  // namespace capture
