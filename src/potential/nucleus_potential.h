#pragma once

namespace potential {

// Interaction energy (MeV) of two nuclei (mass and proton numbers A1, Z1 and A2, Z2)
// whose centres are r fm apart: a Woods-Saxon attraction with an r^-4 repulsive term
// of the same form factor, plus the Coulomb energy of two point charges outside the
// radius sum and of a uniformly charged sphere inside it.
double nucleus_potential(double A1, double Z1, double A2, double Z2, double r);

}  // namespace potential
