#pragma once
// Constants that more than one formula of the model uses. Each is the value the model
// states: a single-precision literal widened to double where the model gives one.

namespace constants {

// hbar c, MeV fm.
inline constexpr double hbar_c = static_cast<double>(197.3f);
// (hbar c)^2, MeV^2 fm^2: 197.3 squared and rounded to single precision, not hbar_c squared.
inline constexpr double hbar_c_squared = 38927.29296875;

// The energy of one atomic mass unit, MeV, as two formulas of the model state it: the
// reduced mass of the barrier parameters, and the free-nucleon masses subtracted from a
// table record's mass excess.
inline constexpr double mass_unit_in_reduced_mass = 931.5;
inline constexpr double mass_unit_in_binding_energy = static_cast<double>(931.4943f);

// The exponent of A^(1/3) in the nuclear radius and the touching radius. The model
// uses other exponents near 1/3 in other formulas; none of them is 1/3.
inline constexpr double radius_exponent = static_cast<double>(0.3333f);

}  // namespace constants
