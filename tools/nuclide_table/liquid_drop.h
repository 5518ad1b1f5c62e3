#pragma once
// Liquid-drop (Bethe–Weizsäcker) binding energies and atomic mass excesses.
//
//   B(A,Z) = a_v A - a_s A^(2/3) - a_c Z(Z-1) / A^(1/3) - a_a (A-2Z)^2 / A + delta(A,Z)
//
//   delta = +a_p / sqrt(A) for even Z and even N,
//           -a_p / sqrt(A) for odd Z and odd N,
//            0             for odd A.
//
// Coefficients (MeV): a_v = 15.75, a_s = 17.8, a_c = 0.711, a_a = 23.7, a_p = 11.18,
// the textbook set of J. W. Rohlf, "Modern Physics from alpha to Z0" (Wiley, 1994).
//
// The atomic mass excess follows from the binding energy and the mass excesses of
// the free neutron and of the hydrogen atom (electron binding energies neglected):
//
//   Delta(A,Z) = Z * Delta_H + (A-Z) * Delta_n - B(A,Z).
//
// A single nucleon has no binding energy, so Delta(1,0) = Delta_n, Delta(1,1) = Delta_H.
// The formula is a smooth macroscopic average: it has no shell effects, misses real
// masses by several MeV near closed shells and is poor for the lightest nuclei.

namespace liquid_drop {

struct Coefficients {
  double volume;     // a_v, MeV
  double surface;    // a_s, MeV
  double coulomb;    // a_c, MeV
  double asymmetry;  // a_a, MeV
  double pairing;    // a_p, MeV (delta = a_p / sqrt(A))
};

// J. W. Rohlf, Modern Physics from alpha to Z0 (Wiley, 1994).
inline constexpr Coefficients rohlf_coefficients{15.75, 17.8, 0.711, 23.7, 11.18};

inline constexpr double neutron_mass_excess = 8.07132;   // MeV
inline constexpr double hydrogen_mass_excess = 7.28897;  // MeV, 1H atom

// Binding energy in MeV (positive for a bound nucleus). Requires A >= 1, 0 <= Z <= A.
double binding_energy(int a, int z, const Coefficients& c = rohlf_coefficients);

// Atomic mass excess in MeV. Requires A >= 1, 0 <= Z <= A.
double mass_excess(int a, int z, const Coefficients& c = rohlf_coefficients);

// One-neutron separation energy S_n = B(A,Z) - B(A-1,Z). Requires A-Z >= 1.
double neutron_separation_energy(int a, int z, const Coefficients& c = rohlf_coefficients);

// One-proton separation energy S_p = B(A,Z) - B(A-1,Z-1). Requires Z >= 1.
double proton_separation_energy(int a, int z, const Coefficients& c = rohlf_coefficients);

}  // namespace liquid_drop
