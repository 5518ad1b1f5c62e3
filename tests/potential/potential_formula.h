#pragma once
// The nucleus-nucleus potential recomputed from its formula, each single-precision
// model constant spelled out as the double it widens to: the expectations of the
// potential's tests.

#include <cmath>

namespace potential_test {

// Radius of a nucleus of mass number A (fm): 1.233 A^0.3333 - 0.98 A^-0.3333.
inline double radius(double A) {
  const double t = std::pow(A, 0.33329999446868896);
  return 1.2330000400543213 * t - 0.9800000190734863 / t;
}

inline double coulomb_radius(double A1, double A2) { return radius(A1) + radius(A2); }

inline double isospin_product(double A1, double Z1, double A2, double Z2) {
  return ((A1 - 2 * Z1) * 1.7999999523162842 / A1) * (A2 - 2 * Z2) / A2;
}

// The Woods-Saxon attraction and the r^-4 repulsion, for an isospin product X.
inline double nuclear_part(double A1, double A2, double X, double r) {
  const double R1 = radius(A1), R2 = radius(A2);
  const double Rbar = R1 * R2 / (R1 + R2);
  const double Rn = (R1 + 0.28999999165534973) + R2;
  const double U = (((1 - X) * 0.949999988079071) * 50.265480041503906) * Rbar * 0.6299999952316284;
  const double q = Rn / r;
  const double Crep = 1.340000033378601 * Rbar * Rbar * ((q * q) * (q * q));
  return (Crep - U) / (1 + std::exp((r - Rn) / 0.6299999952316284));
}

// Coulomb energy of a uniformly charged sphere of radius Rc, and of two point charges.
inline double coulomb_inside(double Z1, double Z2, double Rc, double r) {
  return (((Z1 * 0.5) * Z2) * 1.440000057220459) * (3 - r * r / (Rc * Rc)) / Rc;
}
inline double coulomb_outside(double Z1, double Z2, double r) {
  return (Z1 * Z2 * 1.440000057220459) / r;
}

inline double potential(double A1, double Z1, double A2, double Z2, double r) {
  const double Rc = coulomb_radius(A1, A2);
  const double VC = r > Rc ? coulomb_outside(Z1, Z2, r) : coulomb_inside(Z1, Z2, Rc, r);
  return nuclear_part(A1, A2, isospin_product(A1, Z1, A2, Z2), r) + VC;
}

}  // namespace potential_test
