#include "potential/nucleus_potential.h"

#include <cmath>

#include "constants/physical_constants.h"

namespace potential {
namespace {

// Model constants, single-precision literals widened to double.
constexpr double radius_coefficient = static_cast<double>(1.233f);  // fm
constexpr double radius_correction = static_cast<double>(0.98f);    // fm
constexpr double half_value_offset = static_cast<double>(0.29f);    // fm
constexpr double diffuseness = static_cast<double>(0.63f);          // fm
constexpr double surface_coefficient = static_cast<double>(0.95f);  // MeV/fm^2
constexpr double isospin_coefficient = static_cast<double>(1.8f);
constexpr double geometric_factor = static_cast<double>(50.26548f);  // 16 pi to seven digits
constexpr double repulsion_coefficient = static_cast<double>(1.34f);  // MeV/fm^2
constexpr double e_squared = static_cast<double>(1.44f);              // MeV fm

double nuclear_radius(double A) {
  const double t = std::pow(A, constants::radius_exponent);
  return radius_coefficient * t - radius_correction / t;
}

}  // namespace

double nucleus_potential(double A1, double Z1, double A2, double Z2, double r) {
  const double R1 = nuclear_radius(A1);
  const double R2 = nuclear_radius(A2);
  const double Rc = R1 + R2;
  const double Rbar = R1 * R2 / (R1 + R2);
  const double Rn = (R1 + half_value_offset) + R2;

  const double X = ((A1 - 2 * Z1) * isospin_coefficient / A1) * (A2 - 2 * Z2) / A2;
  const double U = (((1 - X) * surface_coefficient) * geometric_factor) * Rbar * diffuseness;
  const double q = Rn / r;
  const double q2 = q * q;
  const double Crep = repulsion_coefficient * Rbar * Rbar * (q2 * q2);
  const double VN = (Crep - U) / (1 + std::exp((r - Rn) / diffuseness));

  // Inside the radius sum the charge is a uniform sphere; an unordered comparison
  // (non-finite input) takes the point-charge form.
  const bool inside = r <= Rc;
  const double VC = inside ? (((Z1 * 0.5) * Z2) * e_squared) * (3 - r * r / (Rc * Rc)) / Rc
                           : (Z1 * Z2 * e_squared) / r;
  return VN + VC;
}

}  // namespace potential
