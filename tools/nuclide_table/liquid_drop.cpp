/*
 * Evaluates the header's formula term by term. The mass excess and both separation energies are
 * built on binding_energy, so each of them checks its nucleus through require_nuclide.
 */
#include "nuclide_table/liquid_drop.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace liquid_drop {
namespace {

void require_nuclide(int a, int z) {
  if (a < 1 || z < 0 || z > a) {
    throw std::invalid_argument("no nuclide with A=" + std::to_string(a) +
                                ", Z=" + std::to_string(z));
  }
}

}  // namespace

double binding_energy(int a, int z, const Coefficients& c) {
  require_nuclide(a, z);
  // A single nucleon has no binding. The terms would otherwise give A=1 a nonzero value: 15.75 -
  // 17.8 - 23.7 for the neutron.
  if (a == 1) return 0.0;
  const int n = a - z;
  const double mass = a;
  const double cube_root = std::cbrt(mass);
  const double asymmetry = static_cast<double>(n - z);
  double pairing = 0.0;
  // Odd A leaves pairing at 0. For example, A=16, Z=8 gives +11.18 / 4 = 2.795 MeV.
  if (z % 2 == 0 && n % 2 == 0) pairing = c.pairing / std::sqrt(mass);
  if (z % 2 == 1 && n % 2 == 1) pairing = -c.pairing / std::sqrt(mass);
  return c.volume * mass - c.surface * cube_root * cube_root -
         c.coulomb * z * (z - 1.0) / cube_root - c.asymmetry * asymmetry * asymmetry / mass +
         pairing;
}

double mass_excess(int a, int z, const Coefficients& c) {
  return z * hydrogen_mass_excess + (a - z) * neutron_mass_excess - binding_energy(a, z, c);
}

double neutron_separation_energy(int a, int z, const Coefficients& c) {
  // Without a neutron, (A-1, Z) would have Z > A-1; this names the cause before require_nuclide
  // would reject it.
  if (a - z < 1) throw std::invalid_argument("S_n needs at least one neutron");
  return binding_energy(a, z, c) - binding_energy(a - 1, z, c);
}

double proton_separation_energy(int a, int z, const Coefficients& c) {
  if (z < 1) throw std::invalid_argument("S_p needs at least one proton");
  return binding_energy(a, z, c) - binding_energy(a - 1, z - 1, c);
}

}  // namespace liquid_drop
