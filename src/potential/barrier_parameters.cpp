/*
 * Completes the barrier that the radial scan found. effective_barrier_radius shrinks RB0 when the
 * pocket is shallow. barrier_parameters adds the Q value, the excitation energy, the reduced-mass
 * energy, the mean barrier Bm and the width W1. The width combines the partners' deformations, a
 * Q-value term and the neighbour differences of both partners from the grid. The curvature
 * energies come from a second difference of nucleus_potential taken around RB0.
 */
#include "potential/barrier_parameters.h"

#include <cmath>

#include "constants/physical_constants.h"
#include "potential/nucleus_potential.h"

namespace potential {
namespace {

constexpr double mean_barrier_correction = static_cast<double>(0.1f);
constexpr double charge_exponent = static_cast<double>(0.33333f);     // of Z1 + Z2 in Bm
constexpr double mass_exponent = static_cast<double>(0.333333f);      // of A1, A2 in W1
constexpr double neutron_exponent = static_cast<double>(0.3333333f);  // of Nc in W1
constexpr double four_pi = static_cast<double>(12.56637f);  // 4 pi to seven digits
constexpr double q_value_scale = 33.0;                      // MeV
constexpr double base_width = static_cast<double>(0.63f);   // MeV
constexpr double width_slope = static_cast<double>(0.015f);
constexpr double light_partner_mass = 16.0;
constexpr double override_wavelength = static_cast<double>(0.18f);
constexpr double half_step = 0.5;  // fm, of the second difference

// The neighbour difference of a partner weighted by its squared relative neutron excess;
// 0 for a partner outside the grid.
double grid_term(double A, double Z, const nuclide::NeighbourDifferenceGrid& differences) {
  // The relative neutron excess (N - Z)/A: for example, A = 208 and Z = 82 give 44/208 ≈ 0.212.
  const double I = ((A - Z) - Z) / A;
  const double N = A - Z;
  double G = 0.0;
  // These are the same bounds add_to_grid uses, so a partner outside the grid, or a non-finite
  // one, adds 0 instead of indexing out of range.
  if (Z >= 1.0 && Z < nuclide::max_proton_number + 1.0 && N >= 1.0 &&
      N < nuclide::max_neutron_number + 1.0) {
    G = differences.at(static_cast<int>(Z), static_cast<int>(N));
  }
  return I * I * G;
}

}  // namespace

double effective_barrier_radius(const capture::Barrier& scan) {
  // For example, Bcap = 2 gives erf(1 - 1) = 0, a factor of 0.5 and RB = RB0/2, while a deep
  // pocket takes the factor towards 1.
  return scan.RB0 * ((std::erf(std::sqrt(scan.Bcap * 0.5) - 1) + 1) * 0.5);
}

capture::Barrier barrier_parameters(const capture::Reaction& reaction, const capture::Barrier& scan,
                                    double RB, const nuclide::PartnerData& partners,
                                    const nuclide::NeighbourDifferenceGrid& differences) {
  const double A1 = reaction.A1, Z1 = reaction.Z1, A2 = reaction.A2, Z2 = reaction.Z2;
  capture::Barrier p = scan;
  p.RB = RB;
  // A partner or compound nucleus that was not found adds 0 here, through PartnerData's defaults.
  p.Qvalue = (partners.MassExcess1 + partners.MassExcess2) - partners.MassExcessCN;
  p.Estar = p.B0 + p.Qvalue;
  p.mu = ((A1 * A2) / (A1 + A2)) * constants::mass_unit_in_reduced_mass;

  const double Sgrid = grid_term(A1, Z1, differences) + grid_term(A2, Z2, differences);

  const double pz = std::pow(Z1 + Z2, charge_exponent);
  // Bm lies below B0 by 0.1 pz (pz |A1 - A2|/(A1 + A2) + 1), so equal masses lower it by 0.1 pz
  // alone.
  p.Bm = scan.B0 - (mean_barrier_correction * pz) * (pz * (std::fabs(A1 - A2) / (A1 + A2)) + 1);

  const double t1 = std::pow(A1, mass_exponent);
  const double t2 = std::pow(A2, mass_exponent);
  const double Sdef = std::fabs(partners.Def1) * t1 + std::fabs(partners.Def2) * t2;
  const double d1 = ((t1 * partners.Def1) * partners.Def1) / four_pi;
  const double d2 = ((t2 * partners.Def2) * partners.Def2) / four_pi;
  const double e = (p.Qvalue + p.Bm) / q_value_scale;
  const double Wd = std::sqrt((d1 * d1 + d2 * d2) + e * e);

  // Nc is the pair's total neutron number, whose cube root divides down the grid term.
  const double Nc = ((A1 + A2) - Z1) - Z2;
  p.W1 = ((Sdef + 1) * base_width - Sgrid / std::pow(Nc, neutron_exponent)) +
         Wd * (width_slope * p.Bm);

  // Light partners with a long wavelength at the barrier get the plain width.
  const double wavelength = constants::hbar_c / std::sqrt((2 * p.mu) * p.Bm);
  if ((A1 <= light_partner_mass || A2 <= light_partner_mass) && wavelength >= override_wavelength) {
    p.W1 = base_width + width_slope * p.Bm;
  }

  const double Vm = nucleus_potential(A1, Z1, A2, Z2, scan.RB0 - half_step);
  const double Vp = nucleus_potential(A1, Z1, A2, Z2, half_step + scan.RB0);
  const double V0 = nucleus_potential(A1, Z1, A2, Z2, scan.RB0);
  // D2 divided by half_step squared approximates V'' at RB0, which is negative at a barrier top,
  // so fabs takes its magnitude.
  const double D2 = ((Vm + Vp) - V0) - V0;
  // hw0 = sqrt(hbar_c^2 |V''| / mu), whereas hw below leaves out the reduced mass and halves |V''|
  // instead.
  p.hw0 = std::sqrt((((constants::hbar_c_squared / p.mu) * std::fabs(D2)) / half_step) / half_step);
  p.hw = std::sqrt(((std::fabs(D2) / half_step) / half_step) * 0.5);
  return p;
}

}  // namespace potential
